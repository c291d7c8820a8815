// The served atlas in headless chromium: reef serve on a scratch copy of the tree, the page loading its data
// from the server alone, and a design file saved on disk (renamed over the old, as editors save) reaching every
// open page: the open track shows the new records with its view kept (zoom and pan, record, overlay, fish kind),
// and a second page hears of it too. Prints how long the change took to show; REEF_SERVE_MAX_MS=1000 fails above.
// Run by run_browser_test.sh, which sets ATLAS_REEF, ATLAS_WORK, ATLAS_ROOT and ATLAS_CHROMIUM.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { env, launchChromium, scratchTree, startServe } from './browser_session.mjs';

const reef = env('ATLAS_REEF');
const work = env('ATLAS_WORK');

const tree = path.join(work, 'live-tree');
const RINGS = path.join(tree, 'designs/small/rings.toml');
const MODULE = path.join(tree, 'res/GameReefHuntRes/config/track/small/10023.cfg');

let serve;
let url;
let browser;
let context;

// Starts reef serve on `port` (any free one for 0) and gives the URL it prints.
async function startServer(port = 0) {
  serve = await startServe(tree, port);
  return serve.url;
}

before(async () => {
  scratchTree(tree);
  url = await startServer();
  browser = await launchChromium();
  context = browser.context;
});

async function stopServer() {
  if (serve) await serve.stop();
}

after(async () => {
  if (browser) await browser.close();
  await stopServer();
});

// A page of the server, with everything that would show it broken or reaching beyond the server recorded.
async function openPage(hash = '') {
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console error: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`uncaught: ${e.message}`));
  await page.route('**/*', (route) => {
    const asked = route.request().url();
    if (asked.startsWith(url) || asked.startsWith('data:')) return route.continue();
    problems.push(`fetched ${asked}`);
    return route.abort();
  });
  await page.goto(url + hash, { waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('live-status').textContent.startsWith('live'));
  return { page, problems };
}

const viewOf = (page) => page.evaluate(() => ({
  title: document.getElementById('viewer-title').textContent,
  facts: document.getElementById('viewer-facts').textContent,
  viewBox: document.getElementById('stage').getAttribute('viewBox'),
  record: document.getElementById('scrub').value,
  overlay: document.getElementById('compare').value,
  kind: document.getElementById('kind').value,
  open: document.getElementById('viewer').open,
}));

// The design file's text with the row of `id` changed by `edit`, saved beside and renamed over the old.
function saveRow(id, edit) {
  const text = fs.readFileSync(RINGS, 'utf8');
  const row = new RegExp(`\\{id = ${id}, [^\\n]*\\}`);
  assert.match(text, row);
  const temporary = path.join(path.dirname(RINGS), '.rings.toml.saving');
  fs.writeFileSync(temporary, text.replace(row, edit));
  fs.renameSync(temporary, RINGS);
}

test('the served page loads its data from the server alone', async () => {
  const { page, problems } = await openPage();
  const thumbs = await page.locator('button.thumb').count();
  assert.ok(thumbs > 200, `${thumbs} thumbnails`);
  // The server's time on each answer, as the page's own timing reads it (Server-Timing).
  const timing = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter((e) => e.name.endsWith('/api/atlas')).map((e) => e.serverTiming.map((t) => t.name)));
  assert.deepEqual(timing, [['handle']]);
  await page.screenshot({ path: path.join(work, 'served-atlas.png') });
  assert.deepEqual(problems, []);
  await page.close();
});

test('a design saved on disk reaches every open page, the open track keeping its view', async () => {
  const first = await openPage('#small/10023');
  const second = await openPage();
  const { page } = first;
  await page.waitForFunction(() => document.getElementById('viewer').open);
  // A view of its own: zoomed in, panned, at record 60, with the mirror image overlaid and another fish kind.
  await page.keyboard.press('+');
  await page.keyboard.press('+');
  const box = await page.locator('#stage').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2 + 80, box.y + box.height / 2 + 40, { steps: 4 });
  await page.mouse.up();
  await page.locator('#compare').selectOption('small/10027');
  await page.locator('#scrub').evaluate((scrub) => {
    scrub.value = '60';
    scrub.dispatchEvent(new Event('input'));
  });
  const kinds = await page.locator('#kind option').evaluateAll((os) => os.map((o) => o.value).filter(Boolean));
  await page.locator('#kind').selectOption(kinds.at(-1));
  const before = await viewOf(page);
  assert.match(before.facts, /^2700 records/);
  const moduleBefore = fs.readFileSync(MODULE, 'utf8');

  const saved = Date.now();
  saveRow(10023, (row) => row.replace('about = 2700', 'about = 2750'));
  await page.waitForFunction(() => /^2750 records/.test(document.getElementById('viewer-facts').textContent),
                             null, { timeout: 30000 });
  const shownMs = Date.now() - saved;
  console.log(`a design saved on disk shown on the open page in ${shownMs} ms`);
  const ceiling = Number(process.env.REEF_SERVE_MAX_MS || 0);
  if (ceiling) assert.ok(shownMs <= ceiling, `the change took ${shownMs} ms to show, above ${ceiling}`);

  const afterView = await viewOf(page);
  assert.deepEqual({ ...afterView, facts: undefined }, { ...before, facts: undefined }, 'the view is kept');
  // The module is regenerated, as reef gen would: 50 records more.
  const moduleAfter = fs.readFileSync(MODULE, 'utf8');
  assert.equal(moduleAfter.split('\n').length, moduleBefore.split('\n').length + 50);
  // The fish stands on the new track's record 60, as the server has it.
  const track = await (await fetch(url + 'api/tracks/small/10023')).json();
  assert.equal(track.r.length, 2750);

  // The second page, on the gallery, heard of it too: its thumbnail says so, and opening the track there shows
  // the new one.
  await second.page.waitForFunction(() => document.getElementById('live-status').textContent.includes('small 10023'));
  const thumb = second.page.locator('button.thumb[data-size="small"][data-id="10023"]');
  assert.equal(await thumb.locator('.meta').textContent(), '2750 rec');
  assert.match(await thumb.getAttribute('aria-label'), /, 2750 records$/);
  await second.page.goto(url + '#small/10023');
  await second.page.waitForFunction(() => /^2750 records/.test(document.getElementById('viewer-facts').textContent));
  assert.deepEqual(first.problems, []);
  assert.deepEqual(second.problems, []);
  await second.page.close();
  await page.close();
});

test('a design that cannot be laid out is listed on the page with its place', async () => {
  const { page, problems } = await openPage();
  saveRow(10023, (row) => row.replace(/about = \d+/, 'about = 5'));
  await page.waitForFunction(() => !document.getElementById('live-problems').hidden, null, { timeout: 30000 });
  const listed = await page.locator('#live-problems li').allTextContents();
  assert.ok(listed.some((p) => /^designs\/small\/rings\.toml:\d+:\d+: small 10023/.test(p)), listed.join('\n'));
  saveRow(10023, (row) => row.replace(/about = \d+/, 'about = 2700'));
  await page.waitForFunction(() => document.getElementById('live-problems').hidden, null, { timeout: 30000 });
  assert.deepEqual(problems, []);
  await page.close();
});

test('a page open while the server restarts catches up on what changed meanwhile', async () => {
  const { page, problems } = await openPage('#small/10024');
  await page.waitForFunction(() => document.getElementById('viewer').open);
  assert.match((await viewOf(page)).facts, /^2800 records/);
  await stopServer();
  await page.waitForFunction(() => document.getElementById('live-status').textContent.startsWith('not connected'));
  // Changed while no server runs: the design, and its module by reef gen.
  saveRow(10024, (row) => row.replace('about = 2800', 'about = 2810'));
  execFileSync(reef, ['gen', 'small', '10024', '--root', tree], { stdio: 'ignore' });
  url = await startServer(Number(new URL(url).port));
  await page.waitForFunction(() => /^2810 records/.test(document.getElementById('viewer-facts').textContent), null,
                             { timeout: 60000 });
  // The browser's own reports of the connections that failed while no server ran are the only console errors.
  assert.deepEqual(problems.filter((p) => !/net::ERR_(CONNECTION_REFUSED|CONNECTION_RESET|EMPTY_RESPONSE)/.test(p)), []);
  await page.close();
});
