// The track atlas: draws the gallery's thumbnails and a viewer that swims a fish along a track at one record per
// tick, 60 ticks a second. Everything comes from the page's own data; nothing is loaded.
'use strict';
(function () {
  const SVG = 'http://www.w3.org/2000/svg';
  const FIELD_W = 1136;
  const FIELD_H = 640;
  const TICKS_PER_SECOND = 60;
  // After a stall (a hidden tab, a slow frame) the fish goes on from where it was instead of jumping ahead.
  const MAX_FRAME_SECONDS = 0.25;

  const data = JSON.parse(document.getElementById('atlas-data').textContent);
  const tracks = data.tracks.map(decode);

  function decode(t) {
    const n = t.r.length;
    const x = new Int32Array(n);
    const y = new Int32Array(n);
    let ax = 0;
    let ay = 0;
    const b = { minX: 0, minY: 0, maxX: FIELD_W, maxY: FIELD_H };
    for (let i = 0; i < n; i++) {
      ax += t.x[i];
      ay += t.y[i];
      x[i] = ax;
      y[i] = ay;
      if (ax < b.minX) b.minX = ax;
      if (ax > b.maxX) b.maxX = ax;
      if (ay < b.minY) b.minY = ay;
      if (ay > b.maxY) b.maxY = ay;
    }
    return { size: t.size, id: t.id, family: t.family, part: t.part, leadIn: t.leadIn, leadOut: t.leadOut,
             length: t.length, repeats: t.repeats, halfSteps: t.halfSteps, n: n, x: x, y: y, r: Int32Array.from(t.r),
             bounds: b };
  }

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

  // ---- Gallery -------------------------------------------------------------------------------------------------

  function drawThumb(canvas, t) {
    const ratio = window.devicePixelRatio || 1;
    const w = canvas.width * ratio;
    const h = canvas.height * ratio;
    canvas.style.width = canvas.width + 'px';
    canvas.style.height = canvas.height + 'px';
    canvas.width = w;
    canvas.height = h;
    const ctx = canvas.getContext('2d');
    const b = t.bounds;
    const pad = 30;
    const s = Math.min(w / (b.maxX - b.minX + 2 * pad), h / (b.maxY - b.minY + 2 * pad));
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

  const thumbs = document.querySelectorAll('button.thumb');
  thumbs.forEach((button) => {
    const t = tracks[Number(button.dataset.index)];
    drawThumb(button.querySelector('canvas'), t);
    button.addEventListener('click', () => openViewer(t, button));
  });

  // ---- Viewer --------------------------------------------------------------------------------------------------

  const dialog = document.getElementById('viewer');
  const stage = document.getElementById('stage');
  const overlay = document.getElementById('overlay');
  const playButton = document.getElementById('play');
  const speedSelect = document.getElementById('speed');
  const scrub = document.getElementById('scrub');
  const kindSelect = document.getElementById('kind');
  const recOut = document.getElementById('rec');
  const posOut = document.getElementById('pos');
  const rotOut = document.getElementById('rot');

  let current = null;
  let opener = null;
  let record = 1;
  let playing = false;
  let owed = 0;
  let lastTime = null;
  let fish = null;
  let hitLayer = null;
  let circles = [];

  for (const k of data.kinds) {
    const option = new Option('kind ' + k.kind + ' (' + k.circles.length + ' circle' +
                              (k.circles.length === 1 ? ')' : 's)'), String(k.kind));
    kindSelect.add(option);
  }
  kindSelect.add(new Option('none', ''));

  const legend = document.getElementById('legend');
  legend.append('speed, units per record: ');
  for (const b of data.bands) {
    const swatch = document.createElement('span');
    swatch.className = 'swatch';
    swatch.style.background = b.colour;
    legend.append(swatch, b.label + ' ');
  }
  legend.append('\u00b7 dashed: lead-in and lead-out \u00b7 ring: repeated record');
  kindSelect.disabled = data.kinds.length === 0;

  function el(name, attrs, parent) {
    const e = document.createElementNS(SVG, name);
    for (const key in attrs) e.setAttribute(key, attrs[key]);
    if (parent) parent.appendChild(e);
    return e;
  }

  function buildStage(t) {
    const b = t.bounds;
    const pad = 60;
    const minX = b.minX - pad;
    const maxY = b.maxY + pad;
    const width = b.maxX - b.minX + 2 * pad;
    const height = b.maxY - b.minY + 2 * pad;
    // The picture's y runs down; the world group flips it so that design coordinates go in unchanged, y up. The
    // overlay has the same box, so the fish lands on the track drawn beneath it.
    const viewBox = minX + ' ' + (-maxY) + ' ' + width + ' ' + height;
    stage.textContent = '';
    overlay.textContent = '';
    stage.setAttribute('viewBox', viewBox);
    overlay.setAttribute('viewBox', viewBox);
    const world = el('g', { transform: 'scale(1,-1)' }, stage);
    const swimming = el('g', { transform: 'scale(1,-1)' }, overlay);
    el('rect', { class: 'beyond', x: minX, y: maxY - height, width: width, height: height }, world);
    el('rect', { class: 'field', id: 'stage-field', x: 0, y: 0, width: FIELD_W, height: FIELD_H }, world);
    el('path', { class: 'centre', d: 'M550,320h36M568,302v36' }, world);
    el('text', { class: 'label', x: 10, y: -(FIELD_H - 28) }, stage).textContent = 'visible field 1136 \u00d7 640';

    // A dark outline under the speed colours keeps the pale ones readable on the field.
    const all = [];
    for (let i = 0; i < t.n; i++) all.push(t.x[i] + ',' + t.y[i]);
    el('polyline', { class: 'casing', points: all.join(' ') }, world);
    // One polyline per run of one speed band on one stretch, so a long track stays a handful of elements.
    for (let from = 1; from < t.n;) {
      const speedBand = band(stepLength(t, from));
      const part = stretch(t, from);
      let to = from + 1;
      while (to < t.n && band(stepLength(t, to)) === speedBand && stretch(t, to) === part) to++;
      const points = [];
      for (let r = from; r <= to; r++) points.push(t.x[r - 1] + ',' + t.y[r - 1]);
      el('polyline', { class: part === 1 ? 'run' : 'run lead', stroke: data.bands[speedBand].colour,
                       points: points.join(' ') }, world);
      from = to;
    }
    for (const r of t.repeats) el('circle', { class: 'repeat', cx: t.x[r - 1], cy: t.y[r - 1], r: 9 }, world);
    el('circle', { class: 'start', cx: t.x[0], cy: t.y[0], r: 10 }, world);
    el('rect', { class: 'end', x: t.x[t.n - 1] - 9, y: t.y[t.n - 1] - 9, width: 18, height: 18 }, world);

    hitLayer = el('g', { id: 'hits' }, swimming);
    fish = el('g', { id: 'fish' }, swimming);
    // Drawn facing up in its own frame, nose at +y, about as long as the larger hit shapes.
    el('path', { class: 'body', d: 'M0,36C13,22 13,-8 0,-20C-13,-8 -13,22 0,36Z' }, fish);
    el('path', { class: 'tail', d: 'M0,-16L12,-36L-12,-36Z' }, fish);
    el('circle', { class: 'eye', cx: 0, cy: 22, r: 3 }, fish);
    setKind();
  }

  function stepLength(t, from) {
    return Math.hypot(t.x[from] - t.x[from - 1], t.y[from] - t.y[from - 1]);
  }

  function setKind() {
    if (!hitLayer) return;
    hitLayer.textContent = '';
    const kind = data.kinds.find((k) => String(k.kind) === kindSelect.value);
    circles = kind ? kind.circles.map((c) => ({ c: c, e: el('circle', { class: 'hit', r: c[2] }, hitLayer) })) : [];
    if (current) setRecord(record);
  }

  function setRecord(k) {
    const t = current;
    record = Math.max(1, Math.min(t.n, k));
    const i = record - 1;
    const x = t.x[i];
    const y = t.y[i];
    const rotation = t.r[i];
    // Facing grows clockwise; inside the flipped world a positive SVG angle turns anticlockwise.
    fish.setAttribute('transform', 'translate(' + x + ' ' + y + ') rotate(' + (-rotation) + ')');
    fish.dataset.record = record;
    fish.dataset.x = x;
    fish.dataset.y = y;
    fish.dataset.rotation = rotation;
    // A hit circle's offset (across, along) turns clockwise with the facing and moves to the fish.
    const [s, c] = sinCos(rotation);
    for (const h of circles) {
      h.e.setAttribute('cx', x + h.c[0] * c + h.c[1] * s);
      h.e.setAttribute('cy', y - h.c[0] * s + h.c[1] * c);
    }
    recOut.textContent = record + ' / ' + t.n;
    posOut.textContent = '(' + x + ', ' + y + ')';
    rotOut.textContent = rotation;
    scrub.value = record;
  }

  function play() {
    if (record >= current.n) setRecord(1);
    playing = true;
    owed = 0;
    lastTime = null;
    playButton.textContent = 'Pause';
    playButton.setAttribute('aria-pressed', 'true');
    requestAnimationFrame(frame);
  }

  function pause() {
    playing = false;
    playButton.textContent = record >= (current ? current.n : 1) ? 'Play again' : 'Play';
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
    if (record >= current.n) {
      pause();
      return;
    }
    requestAnimationFrame(frame);
  }

  function openViewer(t, button) {
    current = t;
    opener = button;
    document.getElementById('viewer-title').textContent = t.size + ' ' + t.id;
    document.getElementById('viewer-facts').textContent = t.n + ' records, ' + t.length + ' units long, ' +
        t.family + (t.part ? ' (' + t.part + ')' : '') + '; lead-in to record ' + t.leadIn +
        ', lead-out from record ' + t.leadOut;
    scrub.max = t.n;
    buildStage(t);
    setRecord(1);
    pause();
    dialog.showModal();
    playButton.focus();
  }

  playButton.addEventListener('click', () => (playing ? pause() : play()));
  scrub.addEventListener('input', () => setRecord(Number(scrub.value)));
  kindSelect.addEventListener('change', setKind);
  document.getElementById('close').addEventListener('click', () => dialog.close());
  dialog.addEventListener('close', () => {
    pause();
    if (opener) opener.focus();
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
    const jump = e.shiftKey ? 10 : 1;
    const moves = { ArrowRight: record + jump, ArrowLeft: record - jump, Home: 1, End: current.n };
    if (e.key in moves) {
      e.preventDefault();
      pause();
      setRecord(moves[e.key]);
    }
  });
})();
