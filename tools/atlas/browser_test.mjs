// The track atlas in headless chromium: the page loads cleanly and on its own, the gallery holds every track whose
// module exists, and playing a track puts the fish on the poses that `reef play` gives, record by record.
// Run by run_browser_test.sh, which sets ATLAS_REEF, ATLAS_WORK, ATLAS_ROOT, ATLAS_FIXTURE and ATLAS_CHROMIUM.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set; run this through run_browser_test.sh`);
  return value;
};
const reef = env('ATLAS_REEF');
const work = env('ATLAS_WORK');
const realRoot = env('ATLAS_ROOT');
const fixtureRoot = env('ATLAS_FIXTURE');
const { chromium } = createRequire(path.join(work, 'package.json'))('playwright-core');

const TRACK_FOLDER = 'res/GameReefHuntRes/config/track';
const CATALOGUE_SIZE = 203;

function writeAtlas(root, name) {
  const out = path.join(work, name);
  execFileSync(reef, ['atlas', '--root', root, '--out', out], { stdio: ['ignore', 'ignore', 'inherit'] });
  return out;
}

// The poses a fish takes on the track, from the reef tool rather than from the page's own data.
function posesOf(root, size, id) {
  const text = execFileSync(reef, ['play', size, String(id), '--root', root], { encoding: 'utf8' });
  return text.split('\n').filter((line) => /^\d+\t/.test(line)).map((line) => {
    const [, record, x, y, rotation] = line.split('\t').map(Number);
    return { record, x, y, rotation };
  });
}

let context;
let userDataDir;

before(async () => {
  userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'reef-atlas-chromium-'));
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: env('ATLAS_CHROMIUM'),
    headless: true,
    // Chromium's sandbox cannot start as root; everywhere else it stays on.
    chromiumSandbox: !asRoot,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
    viewport: { width: 1400, height: 900 },
  });
});

after(async () => {
  if (context) await context.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
});

// Opens a page and records everything that would show it is broken or not self-contained.
async function openPage(file) {
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console error: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`uncaught: ${e.message}`));
  await page.route('**/*', (route) => {
    const url = route.request().url();
    if (url === pathToFileURL(file).href || url.startsWith('data:')) return route.continue();
    problems.push(`fetched ${url}`);
    return route.abort();
  });
  const started = Date.now();
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  return { page, problems, loadMs: Date.now() - started };
}

async function fishState(page) {
  return page.evaluate(() => {
    const fish = document.getElementById('fish');
    return {
      record: Number(fish.dataset.record),
      x: Number(fish.dataset.x),
      y: Number(fish.dataset.y),
      rotation: Number(fish.dataset.rotation),
      transform: fish.getAttribute('transform'),
      readout: document.getElementById('rec').textContent,
      hits: [...document.querySelectorAll('#hits circle')].map((c) => ({
        cx: Number(c.getAttribute('cx')), cy: Number(c.getAttribute('cy')), r: Number(c.getAttribute('r')) })),
    };
  });
}

function assertOnPose(state, poses) {
  const pose = poses[state.record - 1];
  assert.ok(pose, `record ${state.record} is past the track's ${poses.length} records`);
  assert.deepEqual({ x: state.x, y: state.y, rotation: state.rotation }, { x: pose.x, y: pose.y, rotation: pose.rotation },
                   `fish at record ${state.record}`);
  // What is drawn, not only what is stored: moved to the position and turned clockwise by the facing.
  assert.equal(state.transform, `translate(${pose.x} ${pose.y}) rotate(${-pose.rotation})`);
  assert.equal(state.readout, `${state.record} / ${poses.length}`);
}

test('the atlas of the shipped tracks loads on its own with every track that exists', async () => {
  const file = writeAtlas(realRoot, 'atlas.html');
  const { page, problems, loadMs } = await openPage(file);
  const catalogue = await page.evaluate(() => JSON.parse(document.getElementById('atlas-data').textContent).catalogue);
  assert.equal(catalogue.big.length + catalogue.small.length, CATALOGUE_SIZE);
  let written = 0;
  for (const size of ['big', 'small'])
    for (const id of catalogue[size]) written += fs.existsSync(path.join(realRoot, TRACK_FOLDER, size, `${id}.cfg`));

  // Every track the catalogue lists and the tree holds; all 203 once every module is written.
  const shown = await page.locator('button.thumb').count();
  assert.equal(shown, written, 'one thumbnail for each catalogue entry whose module exists');
  if (written === CATALOGUE_SIZE) assert.equal(shown, CATALOGUE_SIZE);
  assert.match(await page.locator('header.page').innerText(), new RegExp(`\\b${shown} of ${CATALOGUE_SIZE} tracks`));

  // Each family section holds as many thumbnails as its heading counts, and together they hold them all.
  const families = await page.evaluate(() => [...document.querySelectorAll('section.family')].map((s) => ({
    id: s.id,
    said: Number(s.querySelector('h3 .count').textContent),
    held: s.querySelectorAll('button.thumb').length,
  })));
  for (const f of families) assert.equal(f.held, f.said, f.id);
  assert.equal(families.reduce((sum, f) => sum + f.held, 0), shown);
  assert.ok(families.some((f) => f.id === 'small-crossing') && families.some((f) => f.id === 'big-level-left'));

  const bytes = fs.statSync(file).size;
  console.log(`atlas: ${shown} of ${CATALOGUE_SIZE} tracks in ${families.length} families, ` +
              `${(bytes / 1e6).toFixed(2)} MB, loaded in ${loadMs} ms`);
  if (shown < CATALOGUE_SIZE) console.log(`note: ${CATALOGUE_SIZE - shown} catalogue tracks have no module here`);
  await page.screenshot({ path: path.join(work, 'atlas.png') });

  // The longest track must stay smooth: measure frames while it plays at the fastest speed (reported, not judged).
  if (shown > 0) {
    const longest = await page.evaluate(() => {
      const buttons = [...document.querySelectorAll('button.thumb')];
      const n = (b) => Number(b.getAttribute('aria-label').match(/(\d+) records/)[1]);
      buttons.sort((a, b) => n(b) - n(a));
      buttons[0].click();
      return buttons[0].getAttribute('aria-label');
    });
    await page.selectOption('#speed', '8');
    await page.click('#play');
    const fps = await page.evaluate(() => new Promise((resolve) => {
      let frames = 0;
      const start = performance.now();
      const count = (now) => (now - start < 1000 ? (frames++, requestAnimationFrame(count)) : resolve(frames));
      requestAnimationFrame(count);
    }));
    console.log(`playing ${longest} at 8x: ${fps} frames in one second`);
    await page.screenshot({ path: path.join(work, 'viewer-longest.png') });
    await page.keyboard.press('Escape');
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test('playing a track moves the fish along the poses of its first records', async () => {
  // The shipped tracks when there are any; the fixture tracks while none are written yet.
  let root = realRoot;
  let file = path.join(work, 'atlas.html');
  let { page, problems } = await openPage(file);
  if ((await page.locator('button.thumb').count()) === 0) {
    await page.close();
    root = fixtureRoot;
    file = writeAtlas(root, 'atlas-fixture.html');
    ({ page, problems } = await openPage(file));
  }
  const thumb = page.locator('button.thumb').first();
  const size = await thumb.getAttribute('data-size');
  const id = await thumb.getAttribute('data-id');
  const poses = posesOf(root, size, id);
  assert.ok(poses.length > 20, `track ${size} ${id} has records to play`);

  // By keyboard alone: focus the thumbnail, open it with Enter.
  await thumb.focus();
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.getElementById('viewer').open), true);
  let state = await fishState(page);
  assert.equal(state.record, 1);
  assertOnPose(state, poses);

  for (const [key, record] of [['ArrowRight', 2], ['ArrowRight', 3], ['Shift+ArrowRight', 13], ['ArrowLeft', 12],
                               ['Home', 1]]) {
    await page.keyboard.press(key);
    state = await fishState(page);
    assert.equal(state.record, record, `after ${key}`);
    assertOnPose(state, poses);
  }

  // Play at a quarter speed (15 records a second) and watch it swim: every sample is on the pose of its record.
  await page.selectOption('#speed', '0.25');
  await page.focus('#play');
  await page.keyboard.press('Space');
  const seen = [];
  const started = Date.now();
  while (Date.now() - started < 1500) {
    state = await fishState(page);
    assertOnPose(state, poses);
    if (seen.at(-1) !== state.record) seen.push(state.record);
    await page.waitForTimeout(40);
  }
  await page.keyboard.press('Space');
  const stopped = (await fishState(page)).record;
  await page.waitForTimeout(200);
  assert.equal((await fishState(page)).record, stopped, 'paused');
  assert.ok(seen.length >= 4, `the fish moved through records ${seen.join(', ')}`);
  for (let i = 1; i < seen.length; i++) assert.ok(seen[i] > seen[i - 1], `records only go forward: ${seen.join(', ')}`);
  console.log(`${size} ${id} at 0.25x: records ${seen.join(', ')} in 1.5 s`);

  // The placed hit circles of kinds 3 and 4 of toll 1 ride on the fish, turned clockwise with its facing: kind 3
  // one circle 20 units ahead, kind 4 one 28 ahead and 1 to the right and one 13 behind.
  const kinds = await page.evaluate(() => JSON.parse(document.getElementById('atlas-data').textContent).kinds);
  const shapes = { 3: [[0, 20, 22]], 4: [[1, 28, 22], [0, -13, 20]] };
  for (const [kind, circles] of Object.entries(shapes)) {
    const found = kinds.find((k) => k.kind === Number(kind));
    if (!found) {
      console.log(`no kind ${kind} in the fish type table: its hit circles not checked`);
      continue;
    }
    assert.deepEqual(found.circles, circles);
    await page.selectOption('#kind', kind);
    // At the first record, the middle one and the last: three facings.
    for (const record of [1, Math.ceil(poses.length / 2), poses.length]) {
      await page.fill('#scrub', String(record));
      state = await fishState(page);
      assert.equal(state.record, record);
      const a = (state.rotation * Math.PI) / 180;
      const placed = circles.map(([across, ahead, r]) => ({
        cx: state.x + across * Math.cos(a) + ahead * Math.sin(a),
        cy: state.y - across * Math.sin(a) + ahead * Math.cos(a),
        r,
      }));
      assert.equal(state.hits.length, placed.length);
      state.hits.forEach((h, i) => {
        const what = `kind ${kind} circle ${i + 1} at record ${state.record}: ${JSON.stringify(h)}`;
        assert.ok(Math.abs(h.cx - placed[i].cx) < 1e-6 && Math.abs(h.cy - placed[i].cy) < 1e-6, what);
        assert.equal(h.r, placed[i].r, what);
      });
    }
  }
  await page.screenshot({ path: path.join(work, 'viewer.png') });

  // Escape closes the viewer and gives the focus back to the thumbnail that opened it.
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.getElementById('viewer').open), false);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.id), id);
  assert.deepEqual(problems, []);
  await page.close();
});
