// The served page's edit form in headless chromium, on reef serve over a scratch copy of the tree: a field changed
// and applied draws the trial track over the saved one, breaks a stated fact and says what changed, writing
// nothing; a value out of range is said next to its field; Save changes the design file's row alone and regenerates
// the module, and a second page open on the track sees it; Undo puts both files back byte for byte; a design file
// edited on disk updates the open form. Apply on the longest track, small 10025, is timed from the click to the
// trial track drawn and printed; REEF_APPLY_MAX_MS=300 fails above that.
// Run by run_browser_test.sh, which sets ATLAS_REEF, ATLAS_WORK, ATLAS_ROOT and ATLAS_CHROMIUM.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { env, launchChromium, scratchTree, startServe } from './browser_session.mjs';

const tree = path.join(env('ATLAS_WORK'), 'edit-tree');
const SCHOOL = path.join(tree, 'designs/small/school.toml');
const MODULE = path.join(tree, 'res/GameReefHuntRes/config/track/small/11103.cfg');
const ROW = '{id = 11103, x = 602, y = 943, about = 440, straight = 65, total = 440, avoid_up = true}';

let serve;
let url;
let browser;
let context;

before(async () => {
  scratchTree(tree);
  serve = await startServe(tree);
  url = serve.url;
  browser = await launchChromium();
  context = browser.context;
});

after(async () => {
  if (browser) await browser.close();
  if (serve) await serve.stop();
});

// A page of the server open on a track, once its form has the track's row.
async function openTrack(name) {
  const page = await context.newPage();
  const problems = [];
  // The answers the form is refused with are the browser's errors too; what the form shows of them is tested.
  page.on('console', (m) => {
    if (m.type() === 'error' && !/status of (400|422)/.test(m.text())) problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`uncaught: ${e.message}`));
  await page.goto(url + '#' + name, { waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('live-status').textContent.startsWith('live'));
  await page.waitForFunction(() => document.getElementById('edit').dataset.loaded);
  return { page, problems };
}

const count = (page, what) => page.evaluate((w) => Number(document.getElementById('edit').dataset[w] || 0), what);

// Presses `keys` and waits until the form has done `what` (applied, saved, undone) once more.
async function press(page, keys, what) {
  const before = await count(page, what);
  await page.keyboard.press(keys);
  await page.waitForFunction(([w, n]) => Number(document.getElementById('edit').dataset[w] || 0) > n, [what, before]);
}

// The points of a polyline of the stage, by its CSS selector.
const pointsOf = (page, selector) =>
  page.evaluate((s) => document.querySelector(s).getAttribute('points').split(' '), selector);

test('Apply draws the trial track over the saved one, with its facts and what changed, writing nothing', async () => {
  const design = fs.readFileSync(SCHOOL);
  const module = fs.readFileSync(MODULE);
  const { page, problems } = await openTrack('small/11103');
  const hints = await page.locator('.edit-field[data-path="straight"] .edit-hint').textContent();
  assert.equal(hints, '0 to 1000 records \u00b7 required');
  assert.equal(await page.locator('#edit-state').textContent(), 'as saved');
  await page.locator('#edit-total').fill('520');
  assert.equal(await page.locator('#edit').getAttribute('data-state'), 'unsaved');
  assert.match(await page.locator('#edit-state').textContent(), /unsaved changes/);
  await press(page, 'Control+Enter', 'applied');

  // The path moved: the trial runs 520 records and leaves the saved track's line where the change begins.
  const saved = await pointsOf(page, '#world polyline.casing');
  const trial = await pointsOf(page, '#edit-layer polyline.edited');
  assert.equal(saved.length, 440);
  assert.equal(trial.length, 520);
  assert.deepEqual(trial.slice(0, 180), saved.slice(0, 180));
  assert.notDeepEqual(trial.slice(180, 440), saved.slice(180, 440));
  const change = await page.locator('#edit-change').textContent();
  assert.match(change, /^Records 440 \u2192 520 \(\+80\); length [\d.]+ \u2192 [\d.]+ units/);
  assert.match(change, /First record moved: record 181\.$/);
  // A fact the saved track holds turns broken.
  const broken = await page.locator('#edit-facts li.broken').allTextContents();
  assert.equal(broken.length, 1, broken.join('\n'));
  assert.match(broken[0], /about 440 records \(within 5 percent\)/);
  assert.match(await page.locator('#facts-count').textContent(), /held$/);
  assert.equal(await page.locator('#edit').getAttribute('data-state'), 'applied');
  // Each record named seeks to it, on the saved track and the trial.
  await page.locator('#edit-change button.seek').click();
  assert.equal(await page.locator('#scrub').inputValue(), '181');
  assert.equal(await page.locator('#edit-record').getAttribute('visibility'), 'visible');

  // A value out of range: the reader's error, with its place, next to the field.
  await page.locator('#edit-straight').fill('-1');
  await press(page, 'Control+Enter', 'errors');
  assert.equal(await page.locator('.edit-field[data-path="straight"] .field-error').textContent(),
               'designs/small/school.toml:14:58: small 11103: straight: expected 0 to 1000 records, saw -1');
  assert.equal(await page.locator('#edit-layer').count(), 0, 'the trial of other values is gone');

  await page.locator('#edit-revert').click();
  assert.equal(await page.locator('#edit').getAttribute('data-state'), 'clean');
  assert.ok(fs.readFileSync(SCHOOL).equals(design), 'the design file is as it was');
  assert.ok(fs.readFileSync(MODULE).equals(module), 'the module is as it was');
  assert.deepEqual(problems, []);
  await page.close();
});

test('Save writes the row alone and regenerates the module, a second page sees it, and Undo puts both back',
     async () => {
  const design = fs.readFileSync(SCHOOL, 'utf8');
  const module = fs.readFileSync(MODULE);
  const first = await openTrack('small/11103');
  const second = await openTrack('small/11103');
  const { page } = first;
  await page.locator('#edit-total').fill('452');
  await page.locator('#edit-straight').fill('70');
  await press(page, 'Control+S', 'saved');
  assert.equal(await page.locator('#edit-note').textContent(), 'Saved designs/small/school.toml; 1 module regenerated.');
  assert.equal(await page.locator('#edit').getAttribute('data-state'), 'clean');

  // Exactly the row changed, and in it the two values.
  const changedRow = ROW.replace('straight = 65, total = 440', 'straight = 70, total = 452');
  assert.equal(fs.readFileSync(SCHOOL, 'utf8'), design.replace(ROW, changedRow));
  const records = fs.readFileSync(MODULE, 'utf8').split('\n').filter((l) => l.startsWith('    {'));
  assert.equal(records.length, 452);

  // The second page's viewer and form follow the saved row.
  await second.page.waitForFunction(() => /^452 records/.test(document.getElementById('viewer-facts').textContent),
                                    null, { timeout: 10000 });
  await second.page.waitForFunction(() => document.getElementById('edit-total').value === '452', null,
                                    { timeout: 10000 });
  assert.equal(await second.page.locator('#edit').getAttribute('data-state'), 'clean');

  await press(page, 'Control+Alt+z', 'undone');
  assert.equal(fs.readFileSync(SCHOOL, 'utf8'), design, 'the design file is back byte for byte');
  assert.ok(fs.readFileSync(MODULE).equals(module), 'the module is back byte for byte');
  assert.equal(await page.locator('#edit-total').inputValue(), '440');
  await second.page.waitForFunction(() => document.getElementById('edit-total').value === '440', null,
                                    { timeout: 10000 });
  assert.ok(await page.locator('#edit-undo').isDisabled(), 'nothing more to undo');
  assert.deepEqual(first.problems, []);
  assert.deepEqual(second.problems, []);
  await second.page.close();
  await page.close();
});

test('a design file edited on disk updates the open form, unsaved values kept', async () => {
  const { page, problems } = await openTrack('small/11103');
  await page.locator('#edit-total').fill('446');
  const before = await count(page, 'loaded');
  const text = fs.readFileSync(SCHOOL, 'utf8');
  const temporary = path.join(path.dirname(SCHOOL), '.school.toml.saving');
  fs.writeFileSync(temporary, text.replace(ROW, ROW.replace('straight = 65', 'straight = 66')));
  fs.renameSync(temporary, SCHOOL);
  await page.waitForFunction((n) => Number(document.getElementById('edit').dataset.loaded) > n, before,
                             { timeout: 10000 });
  assert.equal(await page.locator('#edit-straight').inputValue(), '66');
  assert.equal(await page.locator('#edit-total').inputValue(), '446');
  assert.equal(await page.locator('#edit').getAttribute('data-state'), 'unsaved');
  fs.writeFileSync(temporary, text);
  fs.renameSync(temporary, SCHOOL);
  assert.deepEqual(problems, []);
  await page.close();
});

test('Apply on the longest track, small 10025, shows the trial track within the time a designer waits', async () => {
  const { page, problems } = await openTrack('small/10025');
  const times = [];
  const server = [];
  for (const straight of [30, 40, 50, 60, 70]) {
    await page.locator('#edit-straight').fill(String(straight));
    await press(page, 'Control+Enter', 'applied');
    times.push(Number(await page.locator('#edit').getAttribute('data-applied-ms')));
    const timing = await page.locator('#edit').getAttribute('data-server-timing');
    server.push(Number(/apply;dur=([\d.]+)/.exec(timing)[1]));
  }
  const trial = await pointsOf(page, '#edit-layer polyline.edited');
  assert.ok(trial.length > 4000, `${trial.length} records`);
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  console.log(`Apply on small 10025 (${trial.length} records): ${median(times).toFixed(0)} ms from the click to ` +
              `the trial track drawn, median of ${times.length} (${times.map((t) => t.toFixed(0)).join(', ')}); ` +
              `the server's part ${median(server).toFixed(0)} ms`);
  const ceiling = Number(process.env.REEF_APPLY_MAX_MS || 0);
  if (ceiling) assert.ok(median(times) <= ceiling, `Apply took ${median(times)} ms, above ${ceiling}`);
  assert.deepEqual(problems, []);
  await page.close();
});
