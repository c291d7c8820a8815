// The track atlas: a gallery of thumbnails that a search narrows, and a viewer that swims a fish along a track at
// one record per tick, 60 ticks a second, with graphs of speed and rotation, a second track to compare, and the
// lint and stated facts of the track. Its data comes in one object: from the page itself (reef atlas), or fetched
// from reef serve by atlas_live.js, which hands it to reefAtlas.start and then each changed track to the viewer.
'use strict';
window.reefAtlas = window.reefAtlas || {};

// Lists a track's lint findings and stated facts into `where` (the lists and their counts), each record named a
// button `seekButton(record)` makes: the viewer's notes, and the edit form's of a trial track.
window.reefAtlas.listNotes = function (where, lint, facts, seekButton) {
  const html = (name, attrs, text) => {
    const e = document.createElement(name);
    for (const key in attrs) e.setAttribute(key, attrs[key]);
    if (text !== undefined) e.textContent = text;
    return e;
  };
  where.lint.textContent = '';
  where.lintCount.textContent = lint.length ? lint.length + (lint.length === 1 ? ' finding' : ' findings') : 'clean';
  for (const f of lint) {
    const li = html('li', { class: 'finding' });
    if (f.record > 0) li.append(seekButton(f.record), ' ');
    li.append(html('strong', {}, f.rule), ': ' + f.message);
    where.lint.appendChild(li);
  }
  if (!lint.length) where.lint.appendChild(html('li', { class: 'muted' }, 'The lint finds nothing.'));
  where.facts.textContent = '';
  const broken = facts.filter((f) => !f.held).length;
  where.factsCount.textContent =
      facts.length ? (broken ? broken + ' of ' + facts.length + ' broken' : facts.length + ' held') : '';
  for (const f of facts) {
    const li = html('li', { class: f.held ? 'fact held' : 'fact broken' });
    li.appendChild(html('span', { class: 'state' }, f.held ? 'held' : 'broken'));
    li.append(' ' + f.says);
    if (!f.held) {
      li.append(html('br'), f.record > 0 ? 'broken at ' : 'found ');
      if (f.record > 0) li.append(seekButton(f.record), ': found ');
      li.append(f.found);
    }
    where.facts.appendChild(li);
  }
  if (!facts.length) where.facts.appendChild(html('li', { class: 'muted' }, 'No facts stated about this track.'));
};

window.reefAtlas.start = function (data) {
  const SVG = 'http://www.w3.org/2000/svg';
  const FIELD_W = 1136;
  const FIELD_H = 640;
  const TICKS_PER_SECOND = 60;
  // After a stall (a hidden tab, a slow frame) the fish goes on from where it was instead of jumping ahead.
  const MAX_FRAME_SECONDS = 0.25;
  // The second track of a comparison, kept clear of the speed colours.
  const OTHER_COLOUR = '#7b3294';
  // How near the pointer must come to a record, in screen pixels, for the readout to name it.
  const HOVER_PIXELS = 24;

  const tracks = data.tracks.map(decode);
  const byName = new Map(tracks.map((t) => [t.size + '/' + t.id, t]));

  function decode(t) {
    const n = t.r.length;
    const x = new Int32Array(n);
    const y = new Int32Array(n);
    const speed = new Float64Array(n);
    let ax = 0;
    let ay = 0;
    const b = { minX: 0, minY: 0, maxX: FIELD_W, maxY: FIELD_H };
    for (let i = 0; i < n; i++) {
      ax += t.x[i];
      ay += t.y[i];
      x[i] = ax;
      y[i] = ay;
      // The step arriving at the record; record 1 has none.
      if (i > 0) speed[i] = Math.hypot(t.x[i], t.y[i]);
      if (ax < b.minX) b.minX = ax;
      if (ax > b.maxX) b.maxX = ax;
      if (ay < b.minY) b.minY = ay;
      if (ay > b.maxY) b.maxY = ay;
    }
    const text = (t.size + ' ' + t.family + ' ' + t.part).toLowerCase();
    return { size: t.size, id: t.id, family: t.family, part: t.part, leadIn: t.leadIn, leadOut: t.leadOut,
             noLeadIn: t.noLeadIn, noLeadOut: t.noLeadOut,
             length: t.length, repeats: t.repeats, halfSteps: t.halfSteps, n: n, x: x, y: y, r: Int32Array.from(t.r),
             field: t.field || [0, 0], aux: t.aux, speed: speed, bounds: b, lint: t.lint || [], facts: t.facts || [], text: text };
  }

  const auxOf = (t, i) => (Array.isArray(t.aux) ? t.aux[i] : t.aux);
  const nameOf = (t) => t.size + ' ' + t.id;
  const fixed1 = (v) => (Math.round(v * 10) / 10).toFixed(1);

  function band(speed) {
    let b = 0;
    while (b + 1 < data.bands.length && speed >= data.bands[b + 1].from) b++;
    return b;
  }

  // 0 lead-in, 1 course, 2 lead-out: the stretch of the step that leaves record `from` (counting from 1).
  function stretch(t, from) {
    if (from < t.leadIn) return 0;
    if (from >= t.leadOut) return 2;
    return 1;
  }

  // Whole degrees, clockwise from up; quarter turns come out exact.
  function sinCos(deg) {
    const d = ((deg % 360) + 360) % 360;
    if (d === 0) return [0, 1];
    if (d === 90) return [1, 0];
    if (d === 180) return [0, -1];
    if (d === 270) return [-1, 0];
    const a = d * Math.PI / 180;
    return [Math.sin(a), Math.cos(a)];
  }

  function el(name, attrs, parent) {
    const e = document.createElementNS(SVG, name);
    for (const key in attrs) e.setAttribute(key, attrs[key]);
    if (parent) parent.appendChild(e);
    return e;
  }

  function html(name, attrs, text) {
    const e = document.createElement(name);
    for (const key in attrs) e.setAttribute(key, attrs[key]);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function download(name, blob) {
    const a = html('a', { download: name });
    a.href = URL.createObjectURL(blob);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  // ---- Gallery -------------------------------------------------------------------------------------------------

  // One box for every thumbnail on the shared scale: it holds every track, so the field stands at one place and
  // one size in all of them.
  const union = { minX: 0, minY: 0, maxX: FIELD_W, maxY: FIELD_H };
  for (const t of tracks) {
    union.minX = Math.min(union.minX, t.bounds.minX);
    union.minY = Math.min(union.minY, t.bounds.minY);
    union.maxX = Math.max(union.maxX, t.bounds.maxX);
    union.maxY = Math.max(union.maxY, t.bounds.maxY);
  }
  const fitBox = document.getElementById('fit');

  function drawThumb(canvas, t) {
    const ratio = window.devicePixelRatio || 1;
    const cssW = Number(canvas.dataset.w || canvas.width);
    const cssH = Number(canvas.dataset.h || canvas.height);
    canvas.dataset.w = cssW;
    canvas.dataset.h = cssH;
    const w = cssW * ratio;
    const h = cssH * ratio;
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    canvas.width = w;
    canvas.height = h;
    const ctx = canvas.getContext('2d');
    const fit = fitBox.checked;
    const b = fit ? t.bounds : union;
    const pad = fit ? 30 : 10;
    const s = Math.min(w / (b.maxX - b.minX + 2 * pad), h / (b.maxY - b.minY + 2 * pad));
    canvas.dataset.scale = s / ratio;
    const ox = (w - s * (b.maxX - b.minX)) / 2;
    const oy = (h - s * (b.maxY - b.minY)) / 2;
    const px = (v) => ox + (v - b.minX) * s;
    const py = (v) => oy + (b.maxY - v) * s;
    ctx.fillStyle = '#c9d3dc';
    ctx.fillRect(0, 0, w, h);
    ctx.fillStyle = '#eef7fb';
    ctx.strokeStyle = '#33556b';
    ctx.lineWidth = ratio;
    ctx.fillRect(px(0), py(FIELD_H), FIELD_W * s, FIELD_H * s);
    ctx.strokeRect(px(0), py(FIELD_H), FIELD_W * s, FIELD_H * s);
    ctx.lineJoin = 'round';
    const parts = [[1, t.leadIn, '#7f93a6', 1.5], [t.leadIn, t.leadOut, '#173f5f', 2], [t.leadOut, t.n, '#7f93a6', 1.5]];
    for (const [from, to, colour, width] of parts) {
      if (to <= from) continue;
      ctx.beginPath();
      ctx.moveTo(px(t.x[from - 1]), py(t.y[from - 1]));
      for (let i = from; i < to; i++) ctx.lineTo(px(t.x[i]), py(t.y[i]));
      ctx.strokeStyle = colour;
      ctx.lineWidth = width * ratio;
      ctx.stroke();
    }
    dot(ctx, px(t.x[0]), py(t.y[0]), 3.5 * ratio, '#1a9850');
    dot(ctx, px(t.x[t.n - 1]), py(t.y[t.n - 1]), 3.5 * ratio, '#d73027');
  }

  function dot(ctx, x, y, r, colour) {
    ctx.beginPath();
    ctx.arc(x, y, r, 0, 2 * Math.PI);
    ctx.fillStyle = colour;
    ctx.fill();
  }

  const thumbs = [...document.querySelectorAll('button.thumb')];
  const drawAllThumbs = () => thumbs.forEach((b) => drawThumb(b.querySelector('canvas'), tracks[Number(b.dataset.index)]));
  drawAllThumbs();
  fitBox.addEventListener('change', drawAllThumbs);
  thumbs.forEach((button) => {
    // The track as it is when clicked: a served page replaces tracks that change.
    button.addEventListener('click', () => {
      opener = button;
      go(tracks[Number(button.dataset.index)]);
    });
  });

  // Each word must match: a number the start of the ID, a word the size class or a word of the family or part.
  function matches(t, words) {
    for (const w of words) {
      if (/^\d+$/.test(w) ? !String(t.id).startsWith(w) : !t.text.includes(w)) return false;
    }
    return true;
  }

  const search = document.getElementById('search');
  const found = document.getElementById('found');
  function filterGallery() {
    const words = search.value.toLowerCase().split(/\s+/).filter(Boolean);
    let shown = 0;
    let only = null;
    for (const b of thumbs) {
      const t = tracks[Number(b.dataset.index)];
      const hit = matches(t, words);
      b.parentElement.hidden = !hit;
      if (hit) {
        shown++;
        only = b;
      }
    }
    // A heading stays only over tracks still shown.
    for (const list of document.querySelectorAll('ul.thumbs')) {
      const any = list.querySelector('li:not([hidden])') !== null;
      list.hidden = !any;
      const heading = list.previousElementSibling;
      if (heading && heading.tagName === 'H4') heading.hidden = !any;
    }
    for (const s of document.querySelectorAll('section.family, section.size'))
      s.hidden = s.querySelector('li:not([hidden])') === null;
    // The families' links too, and each size class says how many of its tracks the search leaves.
    for (const a of document.querySelectorAll('nav a')) {
      const target = document.getElementById(a.getAttribute('href').slice(1));
      a.parentElement.hidden = !!target && target.hidden;
    }
    for (const s of document.querySelectorAll('section.size')) {
      const count = s.querySelector('h2 .count');
      count.dataset.all = count.dataset.all || count.textContent;
      const left = s.querySelectorAll('li:not([hidden]) button.thumb').length;
      count.textContent = count.dataset.all + (words.length ? ', ' + left + ' found' : '');
    }
    found.textContent = words.length ? (shown ? shown + ' of ' + thumbs.length + ' tracks' : 'no track matches') : '';
    return shown === 1 ? only : null;
  }
  search.addEventListener('input', filterGallery);
  search.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter') return;
    const only = filterGallery();
    if (only) only.click();
  });

  // ---- Links: #small/10025 opens that track; back and forward move between the tracks opened ---------------------

  const TRACK_HASH = /^#(big|small)\/(\d+)$/;
  let closingByRoute = false;

  function go(t) {
    const hash = '#' + t.size + '/' + t.id;
    if (location.hash === hash) route();
    else location.hash = hash;
  }

  const linkNote = document.getElementById('link-note');

  function route() {
    const m = TRACK_HASH.exec(location.hash);
    const t = m ? byName.get(m[1] + '/' + m[2]) : null;
    // A link to a track this page does not hold says so, rather than leave the gallery to pass for an answer.
    let asked = location.hash.slice(1);
    try {
      asked = decodeURIComponent(asked);
    } catch (e) {
      // a malformed escape is shown as it was typed
    }
    linkNote.hidden = Boolean(t) || asked === '';
    linkNote.textContent = linkNote.hidden ? '' : m
        ? 'No track ' + m[1] + ' ' + m[2] + ' in this atlas: the link #' + asked + ' names none of its ' +
          tracks.length + ' tracks.'
        : 'The link #' + asked + ' names no track: a track\'s link is #big/ID or #small/ID.';
    if (t) {
      if (!dialog.open || current !== t) openViewer(t);
    } else if (dialog.open) {
      closingByRoute = true;
      dialog.close();
    }
  }
  window.addEventListener('hashchange', route);
  window.addEventListener('popstate', route);

  // ---- Viewer --------------------------------------------------------------------------------------------------

  const dialog = document.getElementById('viewer');
  const stageBox = document.getElementById('stage-box');
  const stage = document.getElementById('stage');
  const overlay = document.getElementById('overlay');
  const playButton = document.getElementById('play');
  const speedSelect = document.getElementById('speed');
  const scrub = document.getElementById('scrub');
  const kindSelect = document.getElementById('kind');
  const compareSelect = document.getElementById('compare');
  const recOut = document.getElementById('rec');
  const posOut = document.getElementById('pos');
  const rotOut = document.getElementById('rot');
  const spdOut = document.getElementById('spd');
  const pairReadout = document.getElementById('pair-readout');
  const otherRecOut = document.getElementById('other-rec');
  const distanceOut = document.getElementById('distance');
  const imageReadout = document.getElementById('image-readout');
  const offImageOut = document.getElementById('off-image');
  const hoverOut = document.getElementById('hover');

  let current = null;
  let other = null;
  let relation = null;  // the named relation between current and other, when there is one
  let opener = null;
  let record = 1;
  let span = 1;  // records the cursor runs over: the longer of the two tracks
  let playing = false;
  let owed = 0;
  let lastTime = null;
  let fish = null;
  let otherFish = null;
  let hitLayer = null;
  let hoverMark = null;
  let circles = [];
  let home = null;  // the view box that shows the whole track
  let view = null;

  const legend = document.getElementById('legend');
  legend.append('speed, units per record: ');
  for (const b of data.bands) {
    const swatch = html('span', { class: 'swatch' });
    swatch.style.background = b.colour;
    legend.append(swatch, b.label + ' ');
  }
  legend.append('\u00b7 dashed: lead-in and lead-out \u00b7 ring: repeated record \u00b7 graphs: shaded lead-in and ' +
                'lead-out, orange ticks half steps, magenta line the repeated record, green dashes into and out of the ' +
                'field \u00b7 ');
  const otherSwatch = html('span', { class: 'swatch' });
  otherSwatch.style.background = OTHER_COLOUR;
  legend.append(otherSwatch, 'the track compared');

  for (const size of ['big', 'small']) {
    const group = html('optgroup', { label: size });
    for (const t of tracks) {
      if (t.size !== size) continue;
      group.appendChild(new Option(nameOf(t) + ' \u00b7 ' + t.family + (t.part ? ', ' + t.part : ''), t.size + '/' + t.id));
    }
    if (group.children.length) compareSelect.appendChild(group);
  }

  // The view box that shows every record of the given tracks.
  function homeOf(list) {
    const pad = 60;
    const b = { minX: Infinity, minY: Infinity, maxX: -Infinity, maxY: -Infinity };
    for (const t of list) {
      b.minX = Math.min(b.minX, t.bounds.minX);
      b.minY = Math.min(b.minY, t.bounds.minY);
      b.maxX = Math.max(b.maxX, t.bounds.maxX);
      b.maxY = Math.max(b.maxY, t.bounds.maxY);
    }
    return { x: b.minX - pad, y: -(b.maxY + pad), w: b.maxX - b.minX + 2 * pad, h: b.maxY - b.minY + 2 * pad };
  }

  function buildStage(t) {
    home = homeOf([t]);
    stage.textContent = '';
    overlay.textContent = '';
    // The picture's y runs down; the world group flips it so that design coordinates go in unchanged, y up. The
    // overlay has the same box, so the fish lands on the track drawn beneath it.
    const world = el('g', { transform: 'scale(1,-1)', id: 'world' }, stage);
    const swimming = el('g', { transform: 'scale(1,-1)' }, overlay);
    // Far beyond the track, so that panning never shows an edge.
    el('rect', { class: 'beyond', x: home.x - 20 * home.w, y: -home.y - 21 * home.h, width: 41 * home.w,
                 height: 42 * home.h }, world);
    el('rect', { class: 'field', id: 'stage-field', x: 0, y: 0, width: FIELD_W, height: FIELD_H }, world);
    el('path', { class: 'centre', d: 'M550,320h36M568,302v36' }, world);
    el('text', { class: 'label', x: 10, y: -(FIELD_H - 28) }, stage).textContent = 'visible field 1136 \u00d7 640';
    el('g', { id: 'other-layer' }, world);
    drawPath(t, world);

    el('g', { id: 'other-fish', class: 'other-fish', visibility: 'hidden' }, swimming);
    hitLayer = el('g', { id: 'hits' }, swimming);
    fish = el('g', { id: 'fish' }, swimming);
    el('g', { class: 'shape' }, fish);
    hoverMark = el('circle', { id: 'hover-mark', r: 7, visibility: 'hidden' }, swimming);
    otherFish = swimming.querySelector('#other-fish');
    fishShape(otherFish, null);
    setKind();
    // For the parts of the page that draw on the track (the edit form's trial track).
    document.dispatchEvent(new CustomEvent('reef-stage-built', { detail: { size: t.size, id: t.id } }));
  }

  // A dark outline under the speed colours keeps the pale ones readable on the field; one polyline per run of one
  // speed band on one stretch, so a long track stays a handful of elements.
  function drawPath(t, parent) {
    const all = [];
    for (let i = 0; i < t.n; i++) all.push(t.x[i] + ',' + t.y[i]);
    el('polyline', { class: 'casing', points: all.join(' ') }, parent);
    for (let from = 1; from < t.n;) {
      const speedBand = band(t.speed[from]);
      const part = stretch(t, from);
      let to = from + 1;
      while (to < t.n && band(t.speed[to]) === speedBand && stretch(t, to) === part) to++;
      const points = [];
      for (let r = from; r <= to; r++) points.push(t.x[r - 1] + ',' + t.y[r - 1]);
      el('polyline', { class: part === 1 ? 'run' : 'run lead', stroke: data.bands[speedBand].colour,
                       points: points.join(' ') }, parent);
      from = to;
    }
    for (const r of t.repeats) el('circle', { class: 'repeat', cx: t.x[r - 1], cy: t.y[r - 1], r: 9 }, parent);
    el('circle', { class: 'start', cx: t.x[0], cy: t.y[0], r: 10 }, parent);
    el('rect', { class: 'end', x: t.x[t.n - 1] - 9, y: t.y[t.n - 1] - 9, width: 18, height: 18 }, parent);
  }

  function drawOther() {
    const layer = document.getElementById('other-layer');
    layer.textContent = '';
    otherFish.setAttribute('visibility', other ? 'visible' : 'hidden');
    if (!other) return;
    const all = [];
    for (let i = 0; i < other.n; i++) all.push(other.x[i] + ',' + other.y[i]);
    el('polyline', { class: 'other', stroke: OTHER_COLOUR, points: all.join(' ') }, layer);
    el('circle', { class: 'start other-mark', cx: other.x[0], cy: other.y[0], r: 8 }, layer);
    el('rect', { class: 'end other-mark', x: other.x[other.n - 1] - 7, y: other.y[other.n - 1] - 7, width: 14,
                 height: 14 }, layer);
  }

  // ---- The fish to scale ---------------------------------------------------------------------------------------

  // The drawing faces up in its own frame, nose at +36, tail at -36, about 20 wide. Sized to a kind, it runs from
  // the hindmost to the foremost edge of the kind's hit circles and is as wide as they are, within a slender and a
  // round fish.
  function fishShape(g, kind) {
    const shape = g.querySelector('.shape') || el('g', { class: 'shape' }, g);
    shape.textContent = '';
    let along = 1;
    let mid = 0;
    let across = 1;
    if (kind && kind.circles.some((c) => c[2] > 0)) {
      let lo = Infinity;
      let hi = -Infinity;
      let half = 0;
      for (const [cx, cy, r] of kind.circles) {
        lo = Math.min(lo, cy - r);
        hi = Math.max(hi, cy + r);
        half = Math.max(half, Math.abs(cx) + r);
      }
      along = (hi - lo) / 72;
      mid = (hi + lo) / 2;
      across = Math.min(along, Math.max(0.6 * along, half / 10));
    }
    shape.setAttribute('transform', 'translate(0 ' + mid + ') scale(' + across + ' ' + along + ')');
    shape.dataset.length = Math.round(72 * along);
    el('path', { class: 'body', d: 'M0,36C13,22 13,-8 0,-20C-13,-8 -13,22 0,36Z' }, shape);
    el('path', { class: 'tail', d: 'M0,-16L12,-36L-12,-36Z' }, shape);
    el('circle', { class: 'eye', cx: 0, cy: 22, r: 3 }, shape);
  }

  // The kinds of the open track's size class, `IF_BIG_FISH` 1 for big tracks; a kind with a hit shape by default.
  function fillKinds(t) {
    const kept = kindSelect.value;
    kindSelect.textContent = '';
    const fitting = data.kinds.filter((k) => k.big === (t.size === 'big'));
    for (const k of fitting) {
      kindSelect.add(new Option('kind ' + k.kind + ' (' + k.circles.length + ' circle' +
                                (k.circles.length === 1 ? ')' : 's)'), String(k.kind)));
    }
    kindSelect.add(new Option('none', ''));
    const keep = fitting.find((k) => String(k.kind) === kept);
    const first = fitting.find((k) => k.circles.some((c) => c[2] > 0)) || fitting[0];
    kindSelect.value = keep ? kept : first ? String(first.kind) : '';
    kindSelect.disabled = fitting.length === 0;
  }

  function setKind() {
    if (!hitLayer) return;
    hitLayer.textContent = '';
    const kind = data.kinds.find((k) => String(k.kind) === kindSelect.value);
    circles = kind ? kind.circles.map((c) => ({ c: c, e: el('circle', { class: 'hit', r: c[2] }, hitLayer) })) : [];
    fishShape(fish, kind);
    if (current) setRecord(record);
  }

  // ---- Playback ------------------------------------------------------------------------------------------------

  function place(g, t, i) {
    const rotation = t.r[i];
    // Facing grows clockwise; inside the flipped world a positive SVG angle turns anticlockwise.
    g.setAttribute('transform', 'translate(' + t.x[i] + ' ' + t.y[i] + ') rotate(' + (-rotation) + ')');
    g.dataset.record = i + 1;
    g.dataset.x = t.x[i];
    g.dataset.y = t.y[i];
    g.dataset.rotation = rotation;
  }

  function setRecord(k) {
    const t = current;
    record = Math.max(1, Math.min(span, Math.round(k)));
    const i = Math.min(record, t.n) - 1;
    const x = t.x[i];
    const y = t.y[i];
    const rotation = t.r[i];
    place(fish, t, i);
    fish.classList.toggle('ended', record > t.n);
    // A hit circle's offset (across, along) turns clockwise with the facing and moves to the fish.
    const [s, c] = sinCos(rotation);
    for (const h of circles) {
      h.e.setAttribute('cx', x + h.c[0] * c + h.c[1] * s);
      h.e.setAttribute('cy', y - h.c[0] * s + h.c[1] * c);
    }
    // Past its last record a track's fish stays where it ended, and the readout says so.
    recOut.textContent = record + ' / ' + span + (record > t.n ? ', ' + nameOf(t) + ' ended at record ' + t.n : '');
    posOut.textContent = '(' + x + ', ' + y + ')';
    rotOut.textContent = rotation;
    spdOut.textContent = i > 0 ? fixed1(t.speed[i]) : '\u2013';
    scrub.value = record;
    scrub.setAttribute('aria-valuetext', 'record ' + record + ' of ' + span + endsText(record));
    if (other) {
      const j = Math.min(record, other.n) - 1;
      place(otherFish, other, j);
      otherFish.classList.toggle('ended', record > other.n);
      otherRecOut.textContent = nameOf(other) + (record > other.n ? ' ended at record ' + other.n + ',' : '') +
          ' at (' + other.x[j] + ', ' + other.y[j] + ') facing ' + other.r[j];
      distanceOut.textContent = fixed1(Math.hypot(other.x[j] - x, other.y[j] - y));
      if (relation) offImageOut.textContent = fixed1(offImage(i, j));
    }
    graphs.forEach((g) => g.cursor(record));
  }

  function play() {
    if (record >= span) setRecord(1);
    playing = true;
    owed = 0;
    lastTime = null;
    playButton.textContent = 'Pause';
    playButton.setAttribute('aria-pressed', 'true');
    requestAnimationFrame(frame);
  }

  function pause() {
    playing = false;
    playButton.textContent = current && record >= span ? 'Play again' : 'Play';
    playButton.setAttribute('aria-pressed', 'false');
  }

  function frame(now) {
    if (!playing) return;
    if (lastTime !== null) {
      owed += Math.min((now - lastTime) / 1000, MAX_FRAME_SECONDS) * TICKS_PER_SECOND * Number(speedSelect.value);
    }
    lastTime = now;
    const ticks = Math.floor(owed);
    if (ticks > 0) {
      owed -= ticks;
      setRecord(record + ticks);
    }
    if (record >= span) {
      pause();
      return;
    }
    requestAnimationFrame(frame);
  }

  function seek(k) {
    pause();
    setRecord(k);
    const i = Math.min(record, current.n) - 1;
    showPoint(current.x[i], current.y[i]);
  }

  // ---- Zoom, pan and the readout of the nearest record ---------------------------------------------------------

  function setView(v) {
    view = v;
    const box = v.x + ' ' + v.y + ' ' + v.w + ' ' + v.h;
    stage.setAttribute('viewBox', box);
    overlay.setAttribute('viewBox', box);
    stage.dataset.zoom = home ? home.w / v.w : 1;
  }

  // The picture's scale and where its origin stands on the screen, from the view box as it is now: the browser's
  // own matrix may still hold the box of before an event that has just changed it.
  function screenMatrix() {
    const r = stage.getBoundingClientRect();
    const scale = Math.min(r.width / view.w, r.height / view.h);
    return { scale: scale, e: r.left + (r.width - scale * view.w) / 2 - scale * view.x,
             f: r.top + (r.height - scale * view.h) / 2 - scale * view.y };
  }

  // The point of the picture's own space (y down) under a point of the screen.
  function toPicture(clientX, clientY) {
    const m = screenMatrix();
    return { x: (clientX - m.e) / m.scale, y: (clientY - m.f) / m.scale, scale: m.scale };
  }

  function zoomAbout(clientX, clientY, factor) {
    const p = toPicture(clientX, clientY);
    const zoom = home.w / (view.w / factor);
    if (zoom < 0.5 || zoom > 200) return;
    setView({ x: p.x - (p.x - view.x) / factor, y: p.y - (p.y - view.y) / factor, w: view.w / factor,
              h: view.h / factor });
  }

  function showPoint(x, y) {
    const py = -y;
    if (x >= view.x && x <= view.x + view.w && py >= view.y && py <= view.y + view.h) return;
    setView({ x: x - view.w / 2, y: py - view.h / 2, w: view.w, h: view.h });
  }

  // The record of `t` nearest to the design point (x, y), and its distance.
  function nearest(t, x, y) {
    let best = 0;
    let bestD = Infinity;
    for (let i = 0; i < t.n; i++) {
      const d = (t.x[i] - x) * (t.x[i] - x) + (t.y[i] - y) * (t.y[i] - y);
      if (d < bestD) {
        bestD = d;
        best = i;
      }
    }
    return { i: best, d: Math.sqrt(bestD) };
  }

  function showHover(t, i, clientX, clientY) {
    if (!t) {
      hoverOut.hidden = true;
      hoverMark.setAttribute('visibility', 'hidden');
      delete hoverOut.dataset.record;
      return;
    }
    hoverOut.hidden = false;
    hoverOut.dataset.track = t.size + '/' + t.id;
    hoverOut.dataset.record = i + 1;
    hoverOut.dataset.x = t.x[i];
    hoverOut.dataset.y = t.y[i];
    hoverOut.dataset.rotation = t.r[i];
    hoverOut.textContent = (t === current ? '' : nameOf(t) + ' ') + 'record ' + (i + 1) + ' \u00b7 (' + t.x[i] + ', ' +
        t.y[i] + ') \u00b7 rotation ' + t.r[i] + '\u00b0 \u00b7 speed ' + (i > 0 ? fixed1(t.speed[i]) : '\u2013');
    hoverMark.setAttribute('cx', t.x[i]);
    hoverMark.setAttribute('cy', t.y[i]);
    hoverMark.setAttribute('class', t === current ? '' : 'other');
    hoverMark.setAttribute('visibility', 'visible');
    if (clientX !== undefined) {
      const box = stageBox.getBoundingClientRect();
      const left = clientX - box.left + 14;
      hoverOut.style.left = Math.min(left, box.width - 330) + 'px';
      hoverOut.style.top = Math.max(4, clientY - box.top - 34) + 'px';
    } else {
      hoverOut.style.left = '8px';
      hoverOut.style.top = '8px';
    }
  }

  function hoverAt(clientX, clientY) {
    const p = toPicture(clientX, clientY);
    const limit = HOVER_PIXELS / p.scale;
    let hit = nearest(current, p.x, -p.y);
    let t = current;
    if (other) {
      const o = nearest(other, p.x, -p.y);
      if (o.d < hit.d) {
        hit = o;
        t = other;
      }
    }
    if (hit.d <= limit) showHover(t, hit.i, clientX, clientY);
    else showHover(null);
  }

  const pointers = new Map();
  let pinch = null;
  let dragged = false;
  stage.addEventListener('pointerdown', (e) => {
    stage.setPointerCapture(e.pointerId);
    pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
    dragged = false;
    if (pointers.size === 2) {
      const [a, b] = [...pointers.values()];
      pinch = Math.hypot(a.x - b.x, a.y - b.y);
    }
  });
  stage.addEventListener('pointermove', (e) => {
    const last = pointers.get(e.pointerId);
    if (!last) {
      hoverAt(e.clientX, e.clientY);
      return;
    }
    if (pointers.size === 2) {
      // The design point between the fingers zooms with their spread and follows their middle as it moves.
      const [a0, b0] = [...pointers.values()];
      const before = { x: (a0.x + b0.x) / 2, y: (a0.y + b0.y) / 2 };
      last.x = e.clientX;
      last.y = e.clientY;
      const [a, b] = [...pointers.values()];
      const d = Math.hypot(a.x - b.x, a.y - b.y);
      dragged = true;
      if (pinch > 0 && d > 0) zoomAbout(before.x, before.y, d / pinch);
      const scale = screenMatrix().scale;
      setView({ x: view.x - ((a.x + b.x) / 2 - before.x) / scale, y: view.y - ((a.y + b.y) / 2 - before.y) / scale,
                w: view.w, h: view.h });
      pinch = d;
      return;
    }
    const scale = screenMatrix().scale;
    const dx = e.clientX - last.x;
    const dy = e.clientY - last.y;
    if (Math.abs(dx) + Math.abs(dy) > 0) dragged = true;
    last.x = e.clientX;
    last.y = e.clientY;
    setView({ x: view.x - dx / scale, y: view.y - dy / scale, w: view.w, h: view.h });
  });
  const release = (e) => {
    pointers.delete(e.pointerId);
    if (pointers.size < 2) pinch = null;
  };
  stage.addEventListener('pointerup', (e) => {
    release(e);
    // A click that did not drag seeks to the record under the pointer.
    if (!dragged && hoverOut.dataset.record && hoverOut.dataset.track === current.size + '/' + current.id)
      seek(Number(hoverOut.dataset.record));
  });
  stage.addEventListener('pointercancel', release);
  stage.addEventListener('pointerleave', () => showHover(null));
  stage.addEventListener('wheel', (e) => {
    e.preventDefault();
    // Pixels or lines; a pinch on a touchpad comes as a wheel with ctrl held.
    const delta = e.deltaMode === 1 ? e.deltaY * 16 : e.deltaY;
    zoomAbout(e.clientX, e.clientY, Math.exp(-delta * (e.ctrlKey ? 0.01 : 0.0015)));
    hoverAt(e.clientX, e.clientY);
  }, { passive: false });
  const zoomCentre = (factor) => {
    const r = stage.getBoundingClientRect();
    zoomAbout(r.left + r.width / 2, r.top + r.height / 2, factor);
  };
  document.getElementById('zoom-in').addEventListener('click', () => zoomCentre(1.5));
  document.getElementById('zoom-out').addEventListener('click', () => zoomCentre(1 / 1.5));
  document.getElementById('reset').addEventListener('click', () => setView(home));

  // ---- Graphs of speed and rotation against the record ---------------------------------------------------------

  // Plot margins in CSS pixels: room for the value labels on the left and the record labels below.
  const GRAPH = { left: 46, right: 10, top: 16, bottom: 18 };

  function makeGraph(id, value, top, ticks) {
    const box = document.getElementById(id);
    const canvas = box.querySelector('canvas');
    const cursor = box.querySelector('.cursor');
    const g = { box: box };
    // Measured when drawn: reading the layout while playing would force it every frame.
    let width = 0;
    const plotWidth = () => width;
    const xOf = (k) => GRAPH.left + (span > 1 ? (k - 1) / (span - 1) : 0) * plotWidth();
    const recordAt = (clientX) => {
      const r = canvas.getBoundingClientRect();
      return Math.max(1, Math.min(span, Math.round((clientX - r.left - GRAPH.left) / plotWidth() * (span - 1)) + 1));
    };
    g.cursor = (k) => {
      cursor.style.transform = 'translateX(' + xOf(k).toFixed(1) + 'px)';
    };
    g.draw = () => {
      const t = current;
      const ratio = window.devicePixelRatio || 1;
      const w = box.clientWidth;
      const h = canvas.clientHeight;
      width = w - GRAPH.left - GRAPH.right;
      canvas.width = Math.round(w * ratio);
      canvas.height = Math.round(h * ratio);
      box.dataset.left = GRAPH.left;
      box.dataset.width = plotWidth();
      box.dataset.records = span;
      box.dataset.top = GRAPH.top;
      box.dataset.bottom = h - GRAPH.bottom;
      const ctx = canvas.getContext('2d');
      ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
      ctx.clearRect(0, 0, w, h);
      const bottom = h - GRAPH.bottom;
      const high = top(t, other);
      const yOf = (v) => bottom - (v / high) * (bottom - GRAPH.top);
      // The stretches: lead-in and lead-out shaded, the course left white.
      ctx.fillStyle = '#ffffff';
      ctx.fillRect(GRAPH.left, GRAPH.top, xOf(t.n) - GRAPH.left, bottom - GRAPH.top);
      ctx.fillStyle = '#dde5ec';
      if (t.leadIn > 1) ctx.fillRect(GRAPH.left, GRAPH.top, xOf(t.leadIn) - GRAPH.left, bottom - GRAPH.top);
      if (t.leadOut < t.n) ctx.fillRect(xOf(t.leadOut), GRAPH.top, xOf(t.n) - xOf(t.leadOut), bottom - GRAPH.top);
      ctx.font = '11px "DejaVu Sans", Arial, sans-serif';
      ctx.fillStyle = '#4a5a68';
      ctx.textBaseline = 'top';
      ctx.textAlign = 'left';
      if (xOf(t.leadIn) - GRAPH.left > 44) ctx.fillText('lead-in', GRAPH.left + 3, GRAPH.top + 2);
      if (xOf(t.n) - xOf(t.leadOut) > 50) ctx.fillText('lead-out', xOf(t.leadOut) + 3, GRAPH.top + 2);
      // Value grid and labels.
      ctx.strokeStyle = '#c4ced8';
      ctx.lineWidth = 1;
      ctx.textAlign = 'right';
      ctx.textBaseline = 'middle';
      for (const v of ticks(high)) {
        ctx.beginPath();
        ctx.moveTo(GRAPH.left, Math.round(yOf(v)) + 0.5);
        ctx.lineTo(GRAPH.left + plotWidth(), Math.round(yOf(v)) + 0.5);
        ctx.stroke();
        ctx.fillText(String(v), GRAPH.left - 5, yOf(v));
      }
      // Record labels.
      ctx.textAlign = 'center';
      ctx.textBaseline = 'top';
      const every = niceStep(span / 8);
      for (let k = every; k <= span; k += every) ctx.fillText(String(k), xOf(k), bottom + 3);
      ctx.fillText('1', xOf(1), bottom + 3);
      if (other) series(ctx, other, xOf, yOf, OTHER_COLOUR, 1.2);
      series(ctx, t, xOf, yOf, '#173f5f', 1.5);
      // Half steps as ticks along the foot of the speed graph; the repeated record as a line across both graphs
      // and a ring on the curve.
      if (value === speedOf) {
        ctx.strokeStyle = '#e66100';
        ctx.lineWidth = 1;
        ctx.beginPath();
        for (const r of t.halfSteps) {
          const x = Math.round(xOf(r)) + 0.5;
          ctx.moveTo(x, bottom);
          ctx.lineTo(x, bottom - 6);
        }
        ctx.stroke();
      }
      // Where the fish comes into the visible field and where it leaves it.
      ctx.strokeStyle = '#1a9850';
      ctx.lineWidth = 1.5;
      ctx.setLineDash([4, 3]);
      for (const r of t.field) {
        if (r < 1) continue;
        ctx.beginPath();
        ctx.moveTo(xOf(r), GRAPH.top);
        ctx.lineTo(xOf(r), bottom);
        ctx.stroke();
      }
      ctx.setLineDash([]);
      ctx.strokeStyle = '#d01c8b';
      ctx.lineWidth = 1.5;
      for (const r of t.repeats) {
        ctx.beginPath();
        ctx.moveTo(xOf(r), GRAPH.top);
        ctx.lineTo(xOf(r), bottom);
        ctx.stroke();
        ctx.beginPath();
        ctx.arc(xOf(r), yOf(value(t, r - 1)), 4.5, 0, 2 * Math.PI);
        ctx.stroke();
      }
      g.cursor(record);
    };
    // A rotation that wraps past up is not a swing across the graph: the line breaks there.
    function series(ctx, t, xOf, yOf, colour, width) {
      ctx.strokeStyle = colour;
      ctx.lineWidth = width;
      ctx.beginPath();
      const from = value === speedOf ? 1 : 0;
      let last = null;
      for (let i = from; i < t.n; i++) {
        const v = value(t, i);
        const x = xOf(i + 1);
        const y = yOf(v);
        if (last === null || Math.abs(v - last) > 180) ctx.moveTo(x, y);
        else ctx.lineTo(x, y);
        last = v;
      }
      ctx.stroke();
    }
    let down = false;
    canvas.addEventListener('pointerdown', (e) => {
      down = true;
      canvas.setPointerCapture(e.pointerId);
      seek(recordAt(e.clientX));
    });
    canvas.addEventListener('pointermove', (e) => {
      const k = recordAt(e.clientX);
      if (down) seek(k);
      if (k <= current.n) showHover(current, k - 1);
    });
    canvas.addEventListener('pointerup', () => { down = false; });
    canvas.addEventListener('pointerleave', () => showHover(null));
    return g;
  }

  function niceStep(raw) {
    const p = Math.pow(10, Math.floor(Math.log10(Math.max(raw, 0.1))));
    for (const m of [1, 2, 5, 10]) if (m * p >= raw) return m * p;
    return 10 * p;
  }

  const speedOf = (t, i) => t.speed[i];
  const rotationOf = (t, i) => t.r[i];
  const graphs = [
    makeGraph('speed-graph', speedOf, (t, o) => {
      let high = 1;
      for (const u of o ? [t, o] : [t]) for (let i = 1; i < u.n; i++) high = Math.max(high, u.speed[i]);
      return Math.ceil(high * 1.15);
    }, (high) => {
      const step = niceStep(high / 4);
      const out = [];
      for (let v = 0; v < high; v += step) out.push(v);
      return out;
    }),
    makeGraph('rotation-graph', rotationOf, () => 360, () => [0, 90, 180, 270, 360]),
  ];
  const drawGraphs = () => graphs.forEach((g) => g.draw());
  window.addEventListener('resize', () => { if (current) drawGraphs(); });

  // ---- Compare -------------------------------------------------------------------------------------------------

  // The relation between the open track and `o` in which one of them is the first member, whose image the other is.
  function relationOf(t, o) {
    if (!o || o.size !== t.size) return null;
    return data.relations.find((r) => r.size === t.size && r.ids.includes(t.id) && r.ids.includes(o.id) &&
                                      (r.ids[0] === t.id || r.ids[0] === o.id)) || null;
  }

  function imageOf(r, x, y) {
    if (r.map === 'mirror-x') x = 2 * r.a - x;
    else if (r.map === 'mirror-y') y = 2 * r.a - y;
    else if (r.map === 'half-turn') {
      x = 2 * r.a - x;
      y = 2 * r.b - y;
    }
    return [x + r.dx, y + r.dy];
  }

  // How far the member at its record j lies from the image of the first member at its record i.
  function offImage(i, j) {
    const firstIsCurrent = relation.ids[0] === current.id;
    const [a, ai, b, bi] = firstIsCurrent ? [current, i, other, j] : [other, j, current, i];
    const [x, y] = imageOf(relation, a.x[ai], a.y[ai]);
    return Math.hypot(b.x[bi] - x, b.y[bi] - y);
  }

  // With two tracks, where each ends: marks on the slider and a line beside it, "small 101 ends at record 2700".
  function markEnds() {
    const marks = document.getElementById('scrub-ends');
    const ends = document.getElementById('ends');
    marks.textContent = '';
    const both = other ? [current, other] : [];
    for (const t of both) marks.appendChild(html('option', { value: t.n, label: nameOf(t) + ' ends' }));
    ends.hidden = !other;
    ends.textContent = both.map((t) => nameOf(t) + ' ends at record ' + t.n).join(' \u00b7 ');
  }

  // What the slider says past the end of the shorter track.
  function endsText(k) {
    const ended = (other ? [current, other] : [current]).filter((t) => k > t.n);
    return ended.map((t) => '; ' + nameOf(t) + ' ended at record ' + t.n).join('');
  }

  function setOther(o) {
    other = o && o !== current ? o : null;
    compareSelect.value = other ? other.size + '/' + other.id : '';
    relation = other ? relationOf(current, other) : null;
    // The school moves in step, with no image to be off from.
    const imaged = relation && (relation.map !== 'none' || relation.dx !== 0 || relation.dy !== 0);
    pairReadout.hidden = !other;
    imageReadout.hidden = !imaged;
    if (!imaged) relation = null;
    span = Math.max(current.n, other ? other.n : 0);
    scrub.max = span;
    markEnds();
    home = homeOf(other ? [current, other] : [current]);
    setView(home);
    for (const b of document.querySelectorAll('#relations button'))
      b.setAttribute('aria-pressed', String(other !== null && b.dataset.track === other.size + '/' + other.id));
    drawOther();
    drawGraphs();
    setRecord(record);
  }
  compareSelect.addEventListener('change', () => setOther(byName.get(compareSelect.value) || null));

  function fillRelations(t) {
    const box = document.getElementById('relations');
    box.textContent = '';
    const mine = data.relations.filter((r) => r.size === t.size && r.ids.includes(t.id));
    if (!mine.length) {
      box.appendChild(html('p', { class: 'muted' }, 'No named relation.'));
      return;
    }
    for (const r of mine) {
      const p = html('p', { class: 'relation' });
      p.appendChild(html('strong', {}, r.kind));
      p.append(': ' + r.says + ', first ' + r.records + ' records ');
      // A member relates to the first; the first to every member. Partners not in the tree get no button.
      const partners = r.ids[0] === t.id || r.kind === 'the school' ? r.ids.filter((id) => id !== t.id) : [r.ids[0]];
      for (const id of partners) {
        const o = byName.get(t.size + '/' + id);
        if (!o) continue;
        const b = html('button', { type: 'button', class: 'partner', 'data-track': t.size + '/' + id,
                                   'aria-pressed': 'false' }, String(id));
        b.addEventListener('click', () => setOther(other === o ? null : o));
        p.appendChild(b);
      }
      box.appendChild(p);
    }
  }

  // ---- Lint findings and stated facts --------------------------------------------------------------------------

  function seekButton(k) {
    const b = html('button', { type: 'button', class: 'seek', 'data-record': k }, 'record ' + k);
    b.addEventListener('click', () => seek(k));
    return b;
  }

  function fillNotes(t) {
    window.reefAtlas.listNotes({ lint: document.getElementById('lint'), lintCount: document.getElementById('lint-count'),
                                 facts: document.getElementById('facts'),
                                 factsCount: document.getElementById('facts-count') },
                               t.lint, t.facts, seekButton);
  }

  // ---- Export --------------------------------------------------------------------------------------------------

  document.getElementById('export-csv').addEventListener('click', () => {
    const t = current;
    const lines = ['record,x,y,rotation,aux'];
    for (let i = 0; i < t.n; i++) lines.push((i + 1) + ',' + t.x[i] + ',' + t.y[i] + ',' + t.r[i] + ',' + auxOf(t, i));
    download(t.size + '-' + t.id + '.csv', new Blob([lines.join('\n') + '\n'], { type: 'text/csv' }));
  });

  // The view as it stands (zoom, fish, the track compared) with the graphs under it, drawn through an image of the
  // two pictures with the page's style inside.
  document.getElementById('export-png').addEventListener('click', () => {
    const box = stageBox.getBoundingClientRect();
    const w = Math.round(box.width);
    const h = Math.round(box.height);
    const style = document.querySelector('style').textContent;
    const wrap = (svg) => {
      const copy = svg.cloneNode(true);
      copy.setAttribute('width', w);
      copy.setAttribute('height', h);
      return new XMLSerializer().serializeToString(copy);
    };
    const text = '<svg xmlns="' + SVG + '" width="' + w + '" height="' + h + '"><style>' +
        style.replace(/]]>/g, '') + '</style><rect width="100%" height="100%" fill="#c9d3dc"/>' + wrap(stage) +
        wrap(overlay) + '</svg>';
    const img = new Image();
    img.onload = () => {
      const graphCanvases = graphs.map((g) => g.box.querySelector('canvas'));
      const extra = graphCanvases.reduce((sum, c) => sum + c.clientHeight + 4, 0);
      const canvas = html('canvas');
      canvas.width = w;
      canvas.height = h + extra;
      const ctx = canvas.getContext('2d');
      ctx.fillStyle = '#ffffff';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      ctx.drawImage(img, 0, 0, w, h);
      let y = h + 4;
      for (const c of graphCanvases) {
        ctx.drawImage(c, 0, y, c.clientWidth, c.clientHeight);
        y += c.clientHeight + 4;
      }
      canvas.toBlob((blob) => download(current.size + '-' + current.id + '-record-' + record + '.png', blob),
                    'image/png');
    };
    img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(text);
  });

  // ---- Opening and closing -------------------------------------------------------------------------------------

  // The stretches as reef track names them, and why one is missing.
  function describe(t) {
    document.getElementById('viewer-title').textContent = nameOf(t);
    document.getElementById('viewer-facts').textContent = t.n + ' records, ' + t.length + ' units long, ' +
        t.family + (t.part ? ' (' + t.part + ')' : '') + '; ' +
        (t.noLeadIn ? 'lead-in none: ' + t.noLeadIn : 'lead-in to record ' + t.leadIn) + ', ' +
        (t.noLeadOut ? 'lead-out none: ' + t.noLeadOut : 'lead-out from record ' + t.leadOut);
  }

  function openViewer(t) {
    current = t;
    other = null;
    describe(t);
    if (!dialog.open) dialog.showModal();
    document.body.classList.add('viewing');
    fillKinds(t);
    buildStage(t);
    fillRelations(t);
    fillNotes(t);
    record = 1;
    setOther(null);
    showHover(null);
    pause();
    playButton.focus();
    document.dispatchEvent(new CustomEvent('reef-viewer-opened', { detail: { size: t.size, id: t.id } }));
  }

  playButton.addEventListener('click', () => (playing ? pause() : play()));
  scrub.addEventListener('input', () => setRecord(Number(scrub.value)));
  kindSelect.addEventListener('change', setKind);
  document.getElementById('close').addEventListener('click', () => dialog.close());
  dialog.addEventListener('close', () => {
    pause();
    document.body.classList.remove('viewing');
    // Closing by hand leaves the track's link behind, so that back opens it again.
    if (!closingByRoute && TRACK_HASH.test(location.hash)) history.pushState(null, '', location.pathname + location.search);
    closingByRoute = false;
    const back = opener || thumbs.find((b) => current && b.dataset.size === current.size &&
                                               Number(b.dataset.id) === current.id);
    if (back) back.focus();
  });
  dialog.addEventListener('keydown', (e) => {
    const tag = e.target.tagName;
    const editing = tag === 'SELECT' || (tag === 'INPUT' && e.target.type !== 'range');
    if (e.key === ' ' && tag !== 'BUTTON' && !editing) {
      e.preventDefault();
      playing ? pause() : play();
      return;
    }
    if (editing || tag === 'INPUT') return;  // the scrubber moves itself with the arrow keys
    const zooms = { '0': 0, '+': 1.5, '=': 1.5, '-': 1 / 1.5 };
    if (e.key in zooms) {
      if (zooms[e.key]) zoomCentre(zooms[e.key]);
      else setView(home);
      return;
    }
    const jump = e.shiftKey ? 10 : 1;
    const moves = { ArrowRight: record + jump, ArrowLeft: record - jump, Home: 1, End: span };
    if (e.key in moves) {
      e.preventDefault();
      pause();
      setRecord(moves[e.key]);
    }
  });

  // ---- A track changed under the page (reef serve) -------------------------------------------------------------

  // Puts `raw`, a track as the data holds one, in place of the track of its name: its thumbnail is drawn again,
  // and where it is open or compared the viewer shows it with the view kept (zoom, pan, record, overlay, kind).
  function replaceTrack(raw) {
    const t = decode(raw);
    const name = t.size + '/' + t.id;
    const old = byName.get(name);
    const index = tracks.indexOf(old);
    if (index < 0) return false;
    tracks[index] = t;
    byName.set(name, t);
    const b = t.bounds;
    const grew = b.minX < union.minX || b.minY < union.minY || b.maxX > union.maxX || b.maxY > union.maxY;
    union.minX = Math.min(union.minX, b.minX);
    union.minY = Math.min(union.minY, b.minY);
    union.maxX = Math.max(union.maxX, b.maxX);
    union.maxY = Math.max(union.maxY, b.maxY);
    if (grew) drawAllThumbs();
    for (const button of thumbs) {
      if (Number(button.dataset.index) !== index) continue;
      if (!grew) drawThumb(button.querySelector('canvas'), t);
      // Its count of records, as the gallery says it and as it is read out.
      button.querySelector('.meta').textContent = t.n + ' rec';
      button.setAttribute('aria-label', button.getAttribute('aria-label').replace(/\d+ records$/, t.n + ' records'));
    }
    if (dialog.open && (current === old || other === old)) {
      const kept = { view: view, record: record, playing: playing };
      const keptOther = other === old ? t : other;
      if (current === old) {
        current = t;
        describe(t);
        buildStage(t);
        fillRelations(t);
        fillNotes(t);
      }
      setOther(keptOther);
      setView(kept.view);
      setRecord(kept.record);
      if (!kept.playing) pause();
    }
    return true;
  }

  route();
  return {
    replaceTrack: replaceTrack,
    // What the viewer shows, for the parts of the page beside it.
    current: () => (dialog.open ? current : null),
    seek: (k) => { if (dialog.open) seek(k); },
    names: () => tracks.map((t) => t.size + '/' + t.id),
  };
};

// A page with its data inside starts at once; a served page starts once atlas_live.js has its data.
(function () {
  const embedded = document.getElementById('atlas-data');
  if (embedded) window.reefAtlas.viewer = window.reefAtlas.start(JSON.parse(embedded.textContent));
})();
