// The track atlas in headless chromium: the page loads cleanly and on its own, the gallery holds every track whose
// module exists, and playing a track puts the fish on the poses that `reef play` gives, record by record.
// Run by run_browser_test.sh, which sets ATLAS_REEF, ATLAS_WORK, ATLAS_ROOT, ATLAS_FIXTURE and ATLAS_CHROMIUM.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { env, launchChromium } from './browser_session.mjs';

const reef = env('ATLAS_REEF');
const work = env('ATLAS_WORK');
const realRoot = env('ATLAS_ROOT');
const fixtureRoot = env('ATLAS_FIXTURE');

const TRACK_FOLDER = 'res/GameReefHuntRes/config/track';
// The catalogue as `reef list` gives it: the track manifest's rows, the one place they are counted.
const CATALOGUE_SIZE = execFileSync(reef, ['list'], { encoding: 'utf8' }).split('\n').filter(Boolean).length;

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

// The atlas of the shipped tracks, written once by whichever test asks first.
let shipped = null;
const shippedAtlas = () => (shipped ??= writeAtlas(realRoot, 'atlas.html'));

let browser;
let context;

before(async () => {
  browser = await launchChromium();
  context = browser.context;
});

after(async () => {
  if (browser) await browser.close();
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

// Runs `act` and waits until the page has had the `type` events it causes, on the element `id` or else on the
// window: `count` of them, and wheels that come to `deltaY` in all (the browser may merge wheels into one event).
// The page's own listeners were added first, so they have run by then: a hash change has opened its track, the
// dialog's close event has given the focus back, the wheel has zoomed. Those come in tasks of their own, after the
// call that caused them has returned.
async function withEvent(page, type, id, act, { count = 1, deltaY = 0 } = {}) {
  const seen = await page.evaluateHandle(([type, id]) => {
    const box = { count: 0, deltaY: 0, stop: new AbortController() };
    (id ? document.getElementById(id) : window).addEventListener(type, (e) => {
      box.count++;
      box.deltaY += e.deltaY || 0;
    }, { signal: box.stop.signal });
    return box;
  }, [type, id]);
  await act();
  await page.waitForFunction(([box, count, deltaY]) => box.count >= count && Math.abs(box.deltaY) >= Math.abs(deltaY),
                             [seen, count, deltaY]);
  await seen.evaluate((box) => box.stop.abort());
  await seen.dispose();
}
// Reads the playing fish with `sample`, which asserts on what it reads and returns the record, every few milliseconds
// for 1.5 s and on until it has shown `least` records: a loaded machine may answer only a few reads in that time.
// Returns the records seen in turn; fails when the fish stops short of them.
async function watchPlaying(page, least, sample) {
  const seen = [];
  const started = Date.now();
  for (;;) {
    const record = await sample();
    if (seen.at(-1) !== record) seen.push(record);
    const early = Date.now() - started < 1500;
    if (!early && seen.length >= least) return seen;
    if (early) await page.waitForTimeout(30);
    else await page.waitForFunction((r) => Number(document.getElementById('fish').dataset.record) !== r, record);
  }
}
// A link followed, back or forward: the page routes on the hash change.
const followed = (page, act) => withEvent(page, 'hashchange', null, act);
const gotoLink = (page, file, hash) => followed(page, () => page.goto(pathToFileURL(file).href + hash));
const closeViewer = (page) => withEvent(page, 'close', 'viewer', () => page.keyboard.press('Escape'));

test('the atlas of the shipped tracks loads on its own with every track that exists', async () => {
  const file = shippedAtlas();
  const { page, problems, loadMs } = await openPage(file);
  const catalogue = await page.evaluate(() => JSON.parse(document.getElementById('atlas-data').textContent).catalogue);
  assert.equal(catalogue.big.length + catalogue.small.length, CATALOGUE_SIZE);
  let written = 0;
  for (const size of ['big', 'small'])
    for (const id of catalogue[size]) written += fs.existsSync(path.join(realRoot, TRACK_FOLDER, size, `${id}.cfg`));

  // Every track the catalogue lists and the tree holds; all of them once every module is written.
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

  // The longest track at the fastest speed: the frame rate over two seconds of play is measured and reported. A
  // loaded machine draws fewer frames, so the rate fails the test only where a benchmark run asks for a floor
  // (REEF_ATLAS_MIN_FPS=50); that the fish gets far at 8x is waited for, not timed.
  if (await page.locator('button.thumb[data-size="small"][data-id="10025"]').count()) {
    await followed(page, () => page.click('button.thumb[data-size="small"][data-id="10025"]'));
    await page.selectOption('#speed', '8');
    await page.click('#play');
    // Half a second to settle, then the frames of two seconds.
    await page.waitForTimeout(500);
    const fps = await page.evaluate(() => new Promise((resolve) => {
      let frames = 0;
      const start = performance.now();
      const count = (now) => (now - start < 2000 ? (frames++, requestAnimationFrame(count))
                                                 : resolve(frames / ((now - start) / 1000)));
      requestAnimationFrame(count);
    }));
    const moved = Number(await page.evaluate(() => document.getElementById('fish').dataset.record));
    console.log(`playing small 10025 at 8x: ${fps.toFixed(1)} frames a second, at record ${moved} after 2.5 s`);
    const floor = Number(process.env.REEF_ATLAS_MIN_FPS || 0);
    assert.ok(fps >= floor, `small 10025 plays at 8x at ${fps.toFixed(1)} frames a second, below ${floor}`);
    await page.waitForFunction(() => Number(document.getElementById('fish').dataset.record) > 1000);
    await page.screenshot({ path: path.join(work, 'viewer-longest.png') });
    await closeViewer(page);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test('playing a track moves the fish along the poses of its first records', async () => {
  // The shipped tracks when there are any; the fixture tracks while none are written yet.
  let root = realRoot;
  let file = shippedAtlas();
  let { page, problems } = await openPage(file);
  if ((await page.locator('button.thumb').count()) === 0) {
    await page.close();
    root = fixtureRoot;
    file = writeAtlas(root, 'atlas-fixture.html');
    ({ page, problems } = await openPage(file));
  }
  // A small track: the kinds checked below are small kinds, and the picker offers only those of the class.
  const thumb = page.locator('button.thumb[data-size="small"]').first();
  const size = await thumb.getAttribute('data-size');
  const id = await thumb.getAttribute('data-id');
  const poses = posesOf(root, size, id);
  assert.ok(poses.length > 20, `track ${size} ${id} has records to play`);

  // By keyboard alone: focus the thumbnail, open it with Enter.
  await thumb.focus();
  await followed(page, () => page.keyboard.press('Enter'));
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
  const seen = await watchPlaying(page, 4, async () => {
    state = await fishState(page);
    assertOnPose(state, poses);
    return state.record;
  });
  await page.keyboard.press('Space');
  const stopped = (await fishState(page)).record;
  await page.waitForTimeout(200);
  assert.equal((await fishState(page)).record, stopped, 'paused');
  assert.ok(seen.length >= 4, `the fish moved through records ${seen.join(', ')}`);
  for (let i = 1; i < seen.length; i++) assert.ok(seen[i] > seen[i - 1], `records only go forward: ${seen.join(', ')}`);
  console.log(`${size} ${id} at 0.25x: records ${seen.join(", ")} in 1.5 s or more`);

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
  await closeViewer(page);
  assert.equal(await page.evaluate(() => document.getElementById('viewer').open), false);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.id), id);
  assert.deepEqual(problems, []);
  await page.close();
});

// ---- The workbench: find, link, zoom, graphs, compare, lint, kinds, export ----------------------------------------

const visibleThumbs = (page) => page.evaluate(() =>
  [...document.querySelectorAll('button.thumb')].filter((b) => b.offsetParent !== null).map((b) => ({
    size: b.dataset.size, id: Number(b.dataset.id), label: b.getAttribute('aria-label') })));
const viewerTitle = (page) => page.evaluate(() =>
  document.getElementById('viewer').open ? document.getElementById('viewer-title').textContent : null);
async function hasTrack(page, size, id) {
  return (await page.locator(`button.thumb[data-size="${size}"][data-id="${id}"]`).count()) === 1;
}

// The shipped atlas opened on its link to the first of `tracks` ("small/10025"), or null with the test skipped
// when the tree lacks any of them.
async function openShipped(t, ...tracks) {
  const opened = await openPage(shippedAtlas());
  for (const name of tracks) {
    const [size, id] = name.split('/');
    if (!(await hasTrack(opened.page, size, id))) {
      await opened.page.close();
      t.skip(`${size} ${id} is not written`);
      return null;
    }
  }
  await gotoLink(opened.page, shippedAtlas(), '#' + tracks[0]);
  return opened;
}

// A test on the shipped atlas opened on the link to the first of `tracks`, skipped when the tree lacks any of
// them: `body` works on the page, which must have logged no problem by the end.
function shippedTest(name, tracks, body) {
  test(name, async (t) => {
    const opened = await openShipped(t, ...tracks);
    if (!opened) return;
    await body(opened.page);
    assert.deepEqual(opened.problems, []);
    await opened.page.close();
  });
}

test('the search narrows the gallery, a link opens its track and back and forward move between tracks', async (t) => {
  const file = shippedAtlas();
  const { page, problems } = await openPage(file);
  const all = await visibleThumbs(page);
  if (!(await hasTrack(page, 'small', 10025)) || !(await hasTrack(page, 'big', 10014))) {
    t.skip('the shipped tracks are not all written');
    return;
  }
  // As you type: each word narrows, numbers by the start of the ID, words by size class, family or part.
  const cases = [
    ['1002', (x) => String(x.id).startsWith('1002')],
    ['10025', (x) => x.id === 10025],
    ['ring', (x) => /Rings/.test(x.label)],
    ['big', (x) => x.size === 'big'],
    ['small school', (x) => x.size === 'small' && /the school/.test(x.label)],
    ['big 300', (x) => x.size === 'big' && String(x.id).startsWith('300')],
  ];
  for (const [query, want] of cases) {
    await page.fill('#search', query);
    const shown = await visibleThumbs(page);
    assert.deepEqual(shown, all.filter(want), `"${query}"`);
    assert.ok(shown.length > 0 && shown.length < all.length, `"${query}" narrows the gallery: ${shown.length}`);
  }
  await page.fill('#search', 'nothing like this');
  assert.equal((await visibleThumbs(page)).length, 0);
  assert.equal(await page.textContent('#found'), 'no track matches');
  // Enter on a search with one track left opens it.
  await page.fill('#search', '10025');
  await followed(page, () => page.press('#search', 'Enter'));
  assert.equal(await viewerTitle(page), 'small 10025');
  assert.equal(await page.evaluate(() => location.hash), '#small/10025');
  await closeViewer(page);
  await page.fill('#search', '');
  assert.equal((await visibleThumbs(page)).length, all.length);

  // A link opens its track, and survives a reload.
  await gotoLink(page, file, '#small/10025');
  assert.equal(await viewerTitle(page), 'small 10025');
  await page.reload();
  assert.equal(await viewerTitle(page), 'small 10025');
  await gotoLink(page, file, '#big/10014');
  assert.equal(await viewerTitle(page), 'big 10014');
  await followed(page, () => page.goBack());
  assert.equal(await viewerTitle(page), 'small 10025');
  await followed(page, () => page.goForward());
  assert.equal(await viewerTitle(page), 'big 10014');
  // Closing leaves the track behind in the history: back opens it again.
  await closeViewer(page);
  assert.equal(await viewerTitle(page), null);
  await followed(page, () => page.goBack());
  assert.equal(await viewerTitle(page), 'big 10014');
  // A link to a track the tree does not hold opens nothing, and says so above the gallery; so does a link that
  // names no track at all. A link that opens a track takes the note away.
  for (const [hash, says] of [['#small/99999', /^No track small 99999 in this atlas/],
                              ['#medium/5', /^The link #medium\/5 names no track/]]) {
    await gotoLink(page, file, hash);
    assert.equal(await viewerTitle(page), null);
    assert.equal(await page.locator('#link-note').isVisible(), true, `${hash} is said to name nothing`);
    assert.match(await page.textContent('#link-note'), says);
  }
  await gotoLink(page, file, '#small/10025');
  assert.equal(await page.locator('#link-note').isHidden(), true);
  await closeViewer(page);

  // One scale for every thumbnail by default; fitted, each has its own.
  await page.goto(pathToFileURL(file).href);
  const scales = () => page.evaluate(() => [...document.querySelectorAll('button.thumb canvas')].map((c) => Number(c.dataset.scale)));
  assert.equal(new Set(await scales()).size, 1, 'one shared scale');
  await page.check('#fit');
  assert.ok(new Set(await scales()).size > 10, 'fitted thumbnails have scales of their own');
  await page.uncheck('#fit');
  await page.screenshot({ path: path.join(work, 'gallery.png') });
  await page.fill('#search', 'ring');
  await page.screenshot({ path: path.join(work, 'gallery-search.png') });
  assert.deepEqual(problems, []);
  await page.close();
});

// Where a design point stands on the screen, through the stage's own transform.
function screenPoint(page, x, y) {
  return page.evaluate(([x, y]) => {
    const m = document.getElementById('stage').getScreenCTM();
    return { x: m.a * x + m.e, y: m.d * -y + m.f };
  }, [x, y]);
}

// The design point under a point of the screen.
function designPoint(page, x, y) {
  return page.evaluate(([x, y]) => {
    const m = document.getElementById('stage').getScreenCTM();
    return { x: (x - m.e) / m.a, y: -(y - m.f) / m.d };
  }, [x, y]);
}

const hover = (page) => page.evaluate(() => {
  const h = document.getElementById('hover');
  return h.hidden ? null : { record: Number(h.dataset.record), track: h.dataset.track, text: h.textContent };
});

shippedTest('after a zoom and a pan the hover readout names the record under the cursor',
            ['small/10025'], async (page) => {
  const poses = posesOf(realRoot, 'small', 10025);
  const box = await page.locator('#stage').boundingBox();
  // Records at a place no other record of the track takes, so the record under the cursor is that one alone.
  const at = new Map();
  for (const p of poses) at.set(`${p.x},${p.y}`, (at.get(`${p.x},${p.y}`) || 0) + 1);
  const lone = poses.filter((p) => at.get(`${p.x},${p.y}`) === 1);
  const check = async (what) => {
    const inView = [];
    for (const p of lone.filter((_, i) => i % 37 === 0)) {
      const s = await screenPoint(page, p.x, p.y);
      if (s.x > box.x + 20 && s.x < box.x + box.width - 20 && s.y > box.y + 50 && s.y < box.y + box.height - 20)
        inView.push([p, s]);
    }
    assert.ok(inView.length >= 3, `${what}: records in view`);
    for (const [p, s] of inView.slice(0, 6)) {
      await page.mouse.move(s.x, s.y);
      const h = await hover(page);
      assert.ok(h, `${what}: a readout at record ${p.record}`);
      // Several records may lie within a pixel at this scale; the one named is at the cursor to the unit.
      const named = poses[h.record - 1];
      const far = Math.hypot(named.x - p.x, named.y - p.y);
      assert.ok(far < 24 / (await page.evaluate(() => document.getElementById('stage').getScreenCTM().a)),
                `${what}: record ${h.record} named at the cursor over record ${p.record}`);
      assert.ok(h.text.includes(`record ${named.record} \u00b7 (${named.x}, ${named.y}) \u00b7 rotation ${named.rotation}\u00b0`),
                `${what}: ${h.text} says what reef play says of record ${named.record}`);
    }
    return inView.length;
  };
  await check('unzoomed');
  // Zoom about the cursor with the wheel: the point under it stays put.
  const target = lone[Math.floor(lone.length / 3)];
  let s = await screenPoint(page, target.x, target.y);
  // Mouse events come at whole pixels: the design point under that pixel is what must stay under it.
  s = { x: Math.round(s.x), y: Math.round(s.y) };
  const under = await designPoint(page, s.x, s.y);
  await page.mouse.move(s.x, s.y);
  const zoomNow = async () => Number(await page.evaluate(() => document.getElementById('stage').dataset.zoom));
  await withEvent(page, 'wheel', 'stage', async () => {
    for (let i = 0; i < 5; i++) await page.mouse.wheel(0, -240);
  }, { deltaY: -1200 });
  const zoom = await zoomNow();
  assert.ok(zoom > 3, `zoomed in ${zoom.toFixed(2)} times`);
  const still = await screenPoint(page, under.x, under.y);
  assert.ok(Math.hypot(still.x - s.x, still.y - s.y) < 1, 'the point under the cursor stays under it');
  const after = await screenPoint(page, target.x, target.y);
  await page.mouse.move(after.x, after.y);
  const h = await hover(page);
  assert.equal(h.record, target.record, 'zoomed: the readout names the record under the cursor');
  await check('zoomed');
  // Drag to pan by 150 pixels, then the readout still follows.
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2 - 150, box.y + box.height / 2 + 40, { steps: 5 });
  await page.mouse.up();
  s = await screenPoint(page, target.x, target.y);
  assert.ok(Math.abs(s.x - (after.x - 150)) < 2 && Math.abs(s.y - (after.y + 40)) < 2, 'the drag moved the view');
  await check('panned');
  await page.screenshot({ path: path.join(work, 'viewer-zoomed.png') });
  // Reset shows the whole track again.
  await page.click('#reset');
  assert.equal(await zoomNow(), 1);
  // Two fingers spread from 80 to 320 pixels apart zoom four times about the point between them.
  const cdp = await page.context().newCDPSession(page);
  const mid = { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) };
  const between = await designPoint(page, mid.x, mid.y);
  const touch = (type, d) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x: mid.x - d, y: mid.y, id: 1 }, { x: mid.x + d, y: mid.y, id: 2 }] });
  // Both fingers lifted: the page has had every move before.
  await withEvent(page, 'pointerup', 'stage', async () => {
    await touch('touchStart', 40);
    for (let d = 50; d <= 160; d += 10) await touch('touchMove', d);
    await touch('touchEnd', 0);
  }, { count: 2 });
  assert.ok(Math.abs((await zoomNow()) - 4) < 0.01, `pinched to ${await zoomNow()} times`);
  const pinched = await screenPoint(page, between.x, between.y);
  assert.ok(Math.hypot(pinched.x - mid.x, pinched.y - mid.y) < 1, `the point between the fingers stays put: ${JSON.stringify([pinched, mid])}`);
  await cdp.detach();
});

const fishAt = (page, id) => page.evaluate((id) => {
  const f = document.getElementById(id);
  return { record: Number(f.dataset.record), x: Number(f.dataset.x), y: Number(f.dataset.y),
           rotation: Number(f.dataset.rotation) };
}, id);

test('the graphs follow the playback and a click on the speed graph seeks to its record', async () => {
  const { page, problems } = await openPage(shippedAtlas());
  // A short track, so that every record has pixels of its own on the graph.
  const shortest = await page.evaluate(() => {
    const b = [...document.querySelectorAll('button.thumb')].sort((a, b) =>
      Number(a.getAttribute('aria-label').match(/(\d+) records/)[1]) - Number(b.getAttribute('aria-label').match(/(\d+) records/)[1]))[0];
    return { size: b.dataset.size, id: Number(b.dataset.id) };
  });
  const poses = posesOf(realRoot, shortest.size, shortest.id);
  await gotoLink(page, shippedAtlas(), `#${shortest.size}/${shortest.id}`);
  const graph = async (id) => {
    const g = await page.evaluate((id) => {
      const box = document.getElementById(id);
      const r = box.querySelector('canvas').getBoundingClientRect();
      const cursor = box.querySelector('.cursor').style.transform;
      return { x: r.x, y: r.y, h: r.height, left: Number(box.dataset.left), width: Number(box.dataset.width),
               records: Number(box.dataset.records), cursor: Number((cursor.match(/translateX\(([-\d.]+)px\)/) || [])[1]) };
    }, id);
    g.xOf = (k) => g.x + g.left + ((k - 1) / (g.records - 1)) * g.width;
    return g;
  };
  let g = await graph('speed-graph');
  assert.equal(g.records, poses.length);
  assert.ok(g.width / poses.length >= 2, `${g.width} pixels for ${poses.length} records`);
  for (const k of [1, 2, 17, Math.floor(poses.length / 2), poses.length - 1, poses.length]) {
    await page.mouse.click(Math.round(g.xOf(k)), g.y + g.h / 2);
    const f = await fishAt(page, 'fish');
    assert.equal(f.record, k, `a click at record ${k} of the speed graph`);
    assert.deepEqual({ x: f.x, y: f.y, rotation: f.rotation },
                     { x: poses[k - 1].x, y: poses[k - 1].y, rotation: poses[k - 1].rotation });
    // And the other way: both graphs' cursors stand at the record.
    for (const id of ['speed-graph', 'rotation-graph']) {
      const c = await graph(id);
      assert.ok(Math.abs(c.x + c.cursor - c.xOf(k)) < 1, `${id} cursor at record ${k}`);
    }
  }
  // Keys move the fish and the cursors follow.
  await page.focus('#play');
  await page.keyboard.press('Home');
  await page.keyboard.press('Shift+ArrowRight');
  g = await graph('rotation-graph');
  assert.ok(Math.abs(g.x + g.cursor - g.xOf(11)) < 1, 'the cursor follows the keys to record 11');
  assert.deepEqual(problems, []);
  await page.close();
});

shippedTest('the graphs shade the stretches and mark the half steps and the repeated record',
            ['small/10025'], async (page) => {
  const shape = await page.evaluate(() => {
    const d = JSON.parse(document.getElementById('atlas-data').textContent).tracks.find((t) => t.size === 'small' && t.id === 10025);
    return { leadIn: d.leadIn, leadOut: d.leadOut, repeats: d.repeats, halfSteps: d.halfSteps.length };
  });
  // The pixels say it: grey-blue in the lead-in, white on the course, a magenta line at the repeated record.
  // Sampled just inside the plot's top edge, above every curve (the scale runs higher than the fastest step).
  const colours = await page.evaluate((shape) => {
    const box = document.getElementById('speed-graph');
    const c = box.querySelector('canvas');
    const ratio = c.width / c.clientWidth;
    const left = Number(box.dataset.left);
    const width = Number(box.dataset.width);
    const n = Number(box.dataset.records);
    const y = Number(box.dataset.top) + 2;
    const ctx = c.getContext('2d');
    const at = (k) => [...ctx.getImageData(Math.round((left + (k - 1) / (n - 1) * width) * ratio), Math.round(y * ratio), 1, 1).data];
    return { leadIn: at(Math.ceil(shape.leadIn / 2)), course: at(Math.round((shape.leadIn + shape.leadOut) / 2) + 0.5),
             repeat: shape.repeats.length ? at(shape.repeats[0]) : null };
  }, shape);
  assert.deepEqual(colours.leadIn.slice(0, 3), [0xdd, 0xe5, 0xec], 'the lead-in shaded');
  assert.ok(colours.course[0] > 240 || colours.course[2] > 200, 'the course unshaded');
  if (colours.repeat) assert.ok(colours.repeat[0] > 150 && colours.repeat[1] < 100, `the repeated record marked: ${colours.repeat}`);
  await page.screenshot({ path: path.join(work, 'graphs.png') });
});

shippedTest('an overlay plays a second track in step, with the distance between the records at the cursor',
            ['small/10023', 'small/10027'], async (page) => {
  const mine = posesOf(realRoot, 'small', 10023);
  const theirs = posesOf(realRoot, 'small', 10027);
  // The named relation's button shows the partner.
  const button = page.locator('#relations button.partner[data-track="small/10027"]');
  assert.match(await page.locator('#relations').innerText(), /mirror pair: mirror about x = 568, first 97 records/);
  await button.click();
  assert.equal(await button.getAttribute('aria-pressed'), 'true');
  assert.equal(await page.inputValue('#compare'), 'small/10027');
  const readout = () => page.evaluate(() => ({
    distance: Number(document.getElementById('distance').textContent),
    off: document.getElementById('image-readout').hidden ? null : Number(document.getElementById('off-image').textContent),
  }));
  // Exactly the mirror image over the first 97 records: nothing off the image, and apart by twice the distance
  // from the mirror line.
  for (const k of [1, 50, 97]) {
    await page.fill('#scrub', String(k));
    const r = await readout();
    assert.equal(r.off, 0, `record ${k} off the image`);
    const want = Math.hypot(mine[k - 1].x - theirs[k - 1].x, mine[k - 1].y - theirs[k - 1].y);
    assert.ok(Math.abs(r.distance - want) < 0.051, `record ${k}: apart ${r.distance}, reef play says ${want}`);
  }
  await page.fill('#scrub', '1');
  await page.selectOption('#speed', '2');
  await page.focus('#play');
  await page.keyboard.press('Space');
  const seen = await watchPlaying(page, 5, async () => {
    // Both fish read in one go, between two frames: on the same record, each on its own track's pose.
    const [a, b] = await page.evaluate(() => ['fish', 'other-fish'].map((id) => {
      const f = document.getElementById(id);
      return { record: Number(f.dataset.record), x: Number(f.dataset.x), y: Number(f.dataset.y),
               rotation: Number(f.dataset.rotation) };
    }));
    assert.equal(b.record, a.record, 'both tracks in step');
    const pose = (p) => ({ record: p.record, x: p.x, y: p.y, rotation: p.rotation });
    assert.deepEqual(a, pose(mine[a.record - 1]));
    assert.deepEqual(b, pose(theirs[b.record - 1]));
    return a.record;
  });
  await page.keyboard.press('Space');
  assert.ok(seen.length >= 5, `both swam through ${seen.length} records`);
  await page.fill('#scrub', '60');
  await page.mouse.move(10, 10);
  await page.screenshot({ path: path.join(work, 'compare.png') });
  // Past the end of the shorter track it waits on its last record, and the slider and the readout say where each
  // ended.
  const longer = Math.max(mine.length, theirs.length);
  assert.equal(Number(await page.getAttribute('#scrub', 'max')), longer);
  assert.ok(mine.length < theirs.length, 'small 10023 is the shorter');
  assert.equal(await page.textContent('#ends'),
               `small 10023 ends at record ${mine.length} \u00b7 small 10027 ends at record ${theirs.length}`);
  const marks = await page.evaluate(() => [...document.querySelectorAll('#scrub-ends option')].map((o) => Number(o.value)));
  assert.deepEqual(marks, [mine.length, theirs.length]);
  await page.fill('#scrub', String(mine.length));
  assert.equal(await page.textContent('#rec'), `${mine.length} / ${longer}`);
  await page.fill('#scrub', String(longer));
  assert.equal(await page.textContent('#rec'), `${longer} / ${longer}, small 10023 ended at record ${mine.length}`);
  assert.match(await page.getAttribute('#scrub', 'aria-valuetext'), new RegExp(`small 10023 ended at record ${mine.length}$`));
  const last = mine[mine.length - 1];
  assert.deepEqual(await fishState(page).then((s) => [s.record, s.x, s.y]), [mine.length, last.x, last.y]);
  assert.match(await page.textContent('#other-rec'), /^small 10027 at /, 'the longer one, on its last record, goes on');
  // Choosing none from the list ends the comparison.
  await page.selectOption('#compare', '');
  assert.equal(await page.locator('#pair-readout').isHidden(), true);
  assert.equal(await button.getAttribute('aria-pressed'), 'false');
  assert.equal(await page.locator('#ends').isHidden(), true);
  // The other way round: the shorter one overlaid says where it ended.
  await gotoLink(page, shippedAtlas(), '#small/10027');
  await page.selectOption('#compare', 'small/10023');
  await page.fill('#scrub', String(longer));
  assert.match(await page.textContent('#other-rec'), new RegExp(`^small 10023 ended at record ${mine.length}, at `));
  assert.equal(await page.textContent('#rec'), `${longer} / ${longer}`);
});

// The header names the lead-in and lead-out as `reef track` does, a missing one with the reason it gives.
shippedTest('the header states the lead-in and lead-out in the words of reef track',
            ['small/10023', 'small/10101', 'big/10014'], async (page) => {
  for (const [size, id] of [['small', 10023], ['small', 10101], ['big', 10014]]) {
    if (await page.evaluate(() => location.hash) !== `#${size}/${id}`) await gotoLink(page, shippedAtlas(), `#${size}/${id}`);
    const summary = execFileSync(reef, ['track', size, String(id), '--root', realRoot], { encoding: 'utf8' });
    const header = await page.textContent('#viewer-facts');
    for (const stretch of ['lead-in', 'lead-out']) {
      const line = new RegExp(`^${stretch} +(.*)$`, 'm').exec(summary)[1];
      const none = /^none: (.*)$/.exec(line);
      if (none) assert.ok(header.includes(`${stretch} none: ${none[1]}`), `${size} ${id}: "${header}" against "${line}"`);
      else assert.match(header, new RegExp(`${stretch} (to|from) record \\d+`), `${size} ${id}: "${header}"`);
    }
  }
});

// Facts print their numbers as the text of a design does: no run of decimals, one record named as one.
shippedTest('the stated facts print numbers as text does', ['small/103'], async (page) => {
  const texts = await page.evaluate(() => JSON.parse(document.getElementById('atlas-data').textContent).tracks
    .flatMap((t) => (t.facts || []).flatMap((f) => [f.says, f.found])));
  assert.ok(texts.length > 100, `${texts.length} texts of facts`);
  for (const text of texts) {
    assert.doesNotMatch(text, /\d\.\d{4,}/, 'a number with a run of decimals');
    assert.doesNotMatch(text, /\brecords (\d+) to \1\b/, 'one record named as a range');
  }
  assert.match(await page.innerText('#facts'), /record 241 faces 92 to 98/);
});

test('a planted lint finding shows on the page and seeks to its record', async () => {
  // A copy of the fixture tree with one record of small 101 moved 80 units off its path.
  const planted = path.join(work, 'planted-root');
  fs.rmSync(planted, { recursive: true, force: true });
  fs.cpSync(fixtureRoot, planted, { recursive: true });
  const module = path.join(planted, TRACK_FOLDER, 'small', '101.cfg');
  const lines = fs.readFileSync(module, 'utf8').split('\n');
  const RECORD = 150;
  const line = lines.findIndex((l) => /^\s*\{-?\d+,/.test(l)) + RECORD - 1;
  lines[line] = lines[line].replace(/\{(-?\d+),/, (_, x) => `{${Number(x) + 80},`);
  fs.writeFileSync(module, lines.join('\n'));
  // What reef lint says, as JSON; it exits 1 on findings.
  let lint = '';
  try {
    lint = execFileSync(reef, ['lint', '--root', planted, '--format', 'json', 'small', '101'], { encoding: 'utf8' });
  } catch (e) {
    lint = e.stdout;
  }
  const findings = JSON.parse(lint).tracks[0].findings;
  assert.ok(findings.some((f) => f.record === RECORD), `reef lint finds the planted fault:\n${lint}`);

  const file = writeAtlas(planted, 'atlas-planted.html');
  const { page, problems } = await openPage(file);
  await gotoLink(page, file, '#small/101');
  const shown = await page.evaluate(() => [...document.querySelectorAll('#lint li.finding')].map((li) => ({
    record: Number(li.querySelector('button.seek')?.dataset.record || 0), text: li.textContent })));
  assert.equal(shown.length, findings.length);
  findings.forEach((f, i) => {
    assert.equal(shown[i].record, f.record);
    assert.ok(shown[i].text.includes(`${f.rule}: ${f.message}`), shown[i].text);
  });
  assert.match(await page.textContent('#lint-count'), new RegExp(`^${findings.length} findings?$`));
  await page.click(`#lint button.seek[data-record="${RECORD}"]`);
  const f = await fishAt(page, 'fish');
  assert.equal(f.record, RECORD);
  assert.equal(f.x, posesOf(planted, 'small', 101)[RECORD - 1].x);
  // The other tracks of the tree are clean but for the ones the fixture has always had.
  await gotoLink(page, file, '#small/103');
  assert.equal(await page.textContent('#lint-count'), 'clean');
  assert.deepEqual(problems, []);
  await page.close();
});

shippedTest('stated facts show with their state, and a broken one seeks to where it breaks',
            ['small/10025'], async (page) => {
  const facts = await page.evaluate(() => [...document.querySelectorAll('#facts li.fact')].map((li) => li.className));
  assert.ok(facts.length > 0 && facts.every((c) => c === 'fact held'), 'the shipped track keeps its facts');
  assert.match(await page.textContent('#facts-count'), /^\d+ held$/);
  // In the planted tree small 101 is still the shipped 101 with one record moved; its facts are those of the
  // shipped track, so some break there.
  const planted = writeAtlas(path.join(work, 'planted-root'), 'atlas-planted.html');
  const p2 = await openPage(planted);
  await gotoLink(p2.page, planted, '#small/101');
  const broken = await p2.page.evaluate(() => [...document.querySelectorAll('#facts li.fact.broken')].map((li) => ({
    record: Number(li.querySelector('button.seek')?.dataset.record || 0), text: li.textContent })));
  console.log(`planted small 101: ${broken.length} facts broken: ${broken.map((b) => b.text).join(' | ')}`);
  for (const b of broken) assert.doesNotMatch(b.text, /\d\.\d{4,}/, 'found, as the fact says it, in plain numbers');
  for (const b of broken.filter((b) => b.record > 0)) {
    await p2.page.click(`#facts button.seek[data-record="${b.record}"]`);
    assert.equal((await fishAt(p2.page, 'fish')).record, b.record);
  }
  assert.deepEqual(p2.problems, []);
  await p2.page.close();
});

test('the kind picker offers only the kinds of the track size class, the fish drawn to the kind scale', async (t) => {
  const { page, problems } = await openPage(shippedAtlas());
  const kinds = await page.evaluate(() => JSON.parse(document.getElementById('atlas-data').textContent).kinds);
  if (!kinds.some((k) => k.big) || !(await hasTrack(page, 'big', 10014))) return t.skip('no big kinds or no big 10014');
  // The big kinds as the fish type table has them, read by the reef tool.
  const big = kinds.filter((k) => /IF_BIG_FISH\s+1\b/.test(execFileSync(reef, ['fish', String(k.kind), '--root', realRoot], { encoding: 'utf8' }).split('\n').find((l) => /IF_BIG_FISH/.test(l)) || ''));
  for (const [hash, wantBig] of [['#big/10014', true], ['#small/10025', false]]) {
    await gotoLink(page, shippedAtlas(), hash);
    const options = await page.evaluate(() => [...document.getElementById('kind').options].map((o) => o.value).filter(Boolean).map(Number));
    const want = kinds.filter((k) => k.big === wantBig).map((k) => k.kind);
    assert.deepEqual(options, want, `${hash} lists only the ${wantBig ? 'big' : 'small'} kinds`);
    if (big.length) assert.deepEqual(kinds.filter((k) => k.big).map((k) => k.kind), big.map((k) => k.kind));
    // A kind with a hit shape is chosen, and the fish spans its hit circles from tail to nose.
    const picked = await page.inputValue('#kind');
    const chosen = kinds.find((k) => String(k.kind) === picked);
    assert.ok(chosen && chosen.circles.some((c) => c[2] > 0), `${hash}: kind ${chosen && chosen.kind} chosen`);
    const length = Number(await page.evaluate(() => document.querySelector('#fish .shape').dataset.length));
    const span = Math.max(...chosen.circles.map((c) => c[1] + c[2])) - Math.min(...chosen.circles.map((c) => c[1] - c[2]));
    assert.equal(length, span, `${hash}: the fish is ${length} long, its hit circles ${span}`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test('the open track exports as CSV of its records and the view as a PNG', async (t) => {
  const { page, problems } = await openPage(shippedAtlas());
  const first = await page.locator('button.thumb').first();
  if (!(await first.count())) return t.skip('no tracks');
  const size = await first.getAttribute('data-size');
  const id = await first.getAttribute('data-id');
  await gotoLink(page, shippedAtlas(), `#${size}/${id}`);
  const [csv] = await Promise.all([page.waitForEvent('download'), page.click('#export-csv')]);
  assert.equal(csv.suggestedFilename(), `${size}-${id}.csv`);
  const rows = fs.readFileSync(await csv.path(), 'utf8').trim().split('\n');
  assert.equal(rows[0], 'record,x,y,rotation,aux');
  const played = execFileSync(reef, ['play', size, id, '--root', realRoot], { encoding: 'utf8' })
    .split('\n').filter((l) => /^\d+\t/.test(l)).map((l) => l.split('\t').slice(1).join(','));
  assert.deepEqual(rows.slice(1), played, 'the records as reef play gives them');
  await page.fill('#scrub', '40');
  const [png] = await Promise.all([page.waitForEvent('download'), page.click('#export-png')]);
  assert.equal(png.suggestedFilename(), `${size}-${id}-record-40.png`);
  const bytes = fs.readFileSync(await png.path());
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], 'a PNG');
  assert.ok(bytes.length > 20000, `a picture of ${bytes.length} bytes`);
  fs.copyFileSync(await png.path(), path.join(work, 'exported-view.png'));
  assert.deepEqual(problems, []);
  await page.close();
});
