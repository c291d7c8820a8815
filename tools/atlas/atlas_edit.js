// The edit form of reef serve's page: the open track's design row as a form of its fields (unit, range, default),
// tried out on the server with Apply (the trial track drawn over the saved one, with its lint findings, its facts
// held or broken and what the change did), written into the design file with Save and gone back on with Undo.
// Unsaved changes are kept per track while the page is open, even with the viewer closed, and marked as such.
'use strict';
(function () {
  const SVG = 'http://www.w3.org/2000/svg';
  const side = document.querySelector('#viewer aside.side');
  if (!side) return;

  const style = document.createElement('style');
  style.textContent = `
section.edit .edit-file { margin: 0 0 6px; color: var(--muted); font-size: 13px; word-break: break-all; }
section.edit .edit-state { margin-left: 6px; font-weight: normal; }
section.edit .edit-state.unsaved { color: #b35806; font-weight: bold; }
section.edit .edit-state.applied { color: #0b57a4; }
section.edit .edit-field { display: grid; grid-template-columns: 9.5em 1fr; gap: 2px 6px; align-items: center;
  margin: 2px 0; }
section.edit .edit-field label { font-size: 13px; overflow-wrap: anywhere; }
section.edit .edit-field input[type=number], section.edit .edit-field input[type=text],
section.edit .edit-field select { width: 100%; box-sizing: border-box; font: inherit; }
section.edit .edit-field .edit-hint { grid-column: 2; font-size: 12px; color: var(--muted); }
section.edit .edit-field.changed label { font-weight: bold; }
section.edit .edit-field.changed input, section.edit .edit-field.changed select { outline: 2px solid #f1a340; }
section.edit .edit-field.left-out input { color: var(--muted); }
section.edit .field-error, section.edit .row-error { margin: 2px 0; padding: 2px 6px; border-left: 4px solid #d73027;
  background: #fdeeee; font-size: 13px; overflow-wrap: anywhere; }
section.edit .field-error { grid-column: 1 / span 2; }
section.edit fieldset { margin: 6px 0; padding: 2px 6px; border: 1px solid #c9d3dc; }
section.edit legend { font-size: 13px; }
section.edit .edit-buttons { display: flex; flex-wrap: wrap; gap: 6px; margin: 8px 0 2px; }
section.edit .edit-buttons button { font: inherit; }
section.edit .edit-note { margin: 2px 0; font-size: 13px; color: #1a7837; }
section.edit .edit-change { margin: 6px 0; font-size: 13px; font-variant-numeric: tabular-nums; }
section.edit h4 { margin: 8px 0 2px; font-size: 13px; }
#viewer-title[data-unsaved=yes]::after { content: ' \\25cf'; color: #b35806; }
#stage .edited { fill: none; stroke: #e66100; stroke-width: 2.5px; stroke-dasharray: 9 4; stroke-linejoin: round;
  vector-effect: non-scaling-stroke; }
#stage .edited-mark { fill: none; stroke: #e66100; stroke-width: 2.5px; vector-effect: non-scaling-stroke; }
`;
  document.head.appendChild(style);

  const section = document.createElement('section');
  section.id = 'edit';
  section.className = 'edit';
  section.dataset.state = 'none';
  // The buttons and what the last Apply changed stand above the fields, which a row of many pieces makes long;
  // the trial's lint and facts below them.
  section.innerHTML = `
<h3 class="side-title">Design row <span class="count edit-state" id="edit-state"></span></h3>
<p class="edit-file" id="edit-file"></p>
<div class="edit-buttons">
<button type="button" id="edit-apply" aria-keyshortcuts="Control+Enter">Apply</button>
<button type="button" id="edit-save" aria-keyshortcuts="Control+S">Save</button>
<button type="button" id="edit-revert">Revert</button>
<button type="button" id="edit-undo" aria-keyshortcuts="Control+Alt+Z">Undo last save</button>
</div>
<p class="keys">Ctrl+Enter: apply &#183; Ctrl+S: save &#183; Ctrl+Alt+Z: undo the last save</p>
<p class="edit-note" id="edit-note" role="status"></p>
<p class="row-error" id="edit-error" role="alert" hidden></p>
<p class="edit-change" id="edit-change" hidden></p>
<form id="edit-form" autocomplete="off"></form>
<div id="edit-result" hidden>
<h4>Lint of the trial <span class="count" id="edit-lint-count"></span></h4><ul class="notes" id="edit-lint"></ul>
<h4>Stated facts of the trial <span class="count" id="edit-facts-count"></span></h4><ul class="notes" id="edit-facts"></ul>
</div>`;
  side.prepend(section);
  const $ = (id) => document.getElementById(id);
  const formBox = $('edit-form');
  const stateOut = $('edit-state');
  const rowError = $('edit-error');
  const buttons = { apply: $('edit-apply'), save: $('edit-save'), revert: $('edit-revert'), undo: $('edit-undo') };

  let key = null;          // the open track, "small/10025"
  let row = null;          // its row as the server last gave it
  let trial = null;        // the last Apply's answer, while it stands for the inputs
  let busy = false;
  const pending = new Map();  // unsaved values by track, then by field path, kept while the page is open

  const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
  const shown = (v) => (Math.round(v * 10) / 10).toString();

  function html(name, attrs, text) {
    const e = document.createElement(name);
    for (const [k, v] of Object.entries(attrs || {})) e.setAttribute(k, v);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  async function call(method, path, body) {
    const init = { method: method, cache: 'no-store', headers: {} };
    if (body !== undefined) {
      init.body = JSON.stringify(body);
      init.headers['Content-Type'] = 'application/json';
    }
    const response = await fetch(path, init);
    let answer = {};
    try {
      answer = await response.json();
    } catch (e) {
      answer = { error: response.status + ' ' + response.statusText };
    }
    return { ok: response.ok, status: response.status, body: answer, timing: response.headers.get('Server-Timing') };
  }

  // ---- The form ------------------------------------------------------------------------------------------------

  function hint(f) {
    const parts = [];
    if (f.words) parts.push('one of ' + f.words.join(', '));
    else if (f.lo !== undefined) parts.push(shown(f.lo) + ' to ' + shown(f.hi) + (f.unit ? ' ' + f.unit : ''));
    else if (f.unit) parts.push(f.unit);
    if (f.kind === 'point') parts.push('x, y');
    if (f.kind === 'points') parts.push('x, y; x, y; ...');
    if (f.kind === 'wholes') parts.push('n, n, ...');
    if (f.default !== undefined) parts.push('default ' + (f.kind === 'flag' ? String(Boolean(f.default)) : shown(f.default)));
    else if (f.required) parts.push('required');
    if (!f.present) parts.push('left out');
    return parts.join(' \u00b7 ');
  }

  function textOf(f, v) {
    if (v === null || v === undefined) return '';
    if (f.kind === 'point') return v.join(', ');
    if (f.kind === 'points') return v.map((p) => p.join(', ')).join('; ');
    if (f.kind === 'wholes') return v.join(', ');
    return String(v);
  }

  function inputFor(f, id) {
    if (f.kind === 'flag') return html('input', { type: 'checkbox', id: id });
    if (f.kind === 'word') {
      const select = html('select', { id: id });
      for (const w of f.words) select.appendChild(html('option', { value: w }, w));
      return select;
    }
    const numeric = (f.kind === 'whole' || f.kind === 'number') && typeof f.value !== 'string';
    if (!numeric) return html('input', { type: 'text', id: id });
    const input = html('input', { type: 'number', id: id, step: f.kind === 'whole' ? '1' : 'any' });
    if (f.lo !== undefined) {
      input.min = f.lo;
      input.max = f.hi;
    }
    return input;
  }

  function setInput(f, input, v) {
    if (f.kind === 'flag') input.checked = Boolean(v);
    else input.value = textOf(f, v);
  }

  // The value an input holds, as the API takes it; a text that is not a number stays a text, for the server to say
  // so at the field (or, for a fitted piece, to read as the name of an unknown).
  function valueOf(f, input) {
    if (f.kind === 'flag') return input.checked;
    const text = input.value.trim();
    if (f.kind === 'word' || f.kind === 'name') return text;
    if (f.kind === 'whole' || f.kind === 'number') return text !== '' && Number.isFinite(Number(text)) ? Number(text) : text;
    const numbers = (s) => s.split(/[\s,]+/).filter(Boolean).map(Number);
    if (f.kind === 'point') return numbers(text.replace(/[[\]]/g, ' '));
    if (f.kind === 'points') return text.split(';').map((p) => numbers(p.replace(/[[\]]/g, ' '))).filter((p) => p.length);
    if (f.kind === 'wholes') return numbers(text.replace(/[[\]]/g, ' '));
    return text;
  }

  const fieldBoxes = new Map();  // path -> { f, box, input, error }

  function buildForm() {
    // The old inputs are forgotten first: one that had the focus sends its change event as it goes. The field that
    // had it has it again.
    const focused = document.activeElement && document.activeElement.closest('.edit-field');
    const focusPath = focused ? focused.dataset.path : null;
    fieldBoxes.clear();
    formBox.textContent = '';
    if (!row) return;
    const groups = new Map();  // the row's own fields, then each piece, in order
    for (const f of row.fields) {
      const piece = /^(.*?)\[(\d+)\]\./.exec(f.path);
      const group = piece ? 'piece ' + (Number(piece[2]) + 1) + ': ' + f.piece : '';
      if (!groups.has(group)) groups.set(group, []);
      groups.get(group).push(f);
    }
    for (const [group, fields] of groups) {
      let parent = formBox;
      if (group) {
        parent = html('fieldset');
        parent.appendChild(html('legend', {}, group));
        formBox.appendChild(parent);
      }
      // Fields left out wait behind a fold, so that the ones the row writes stand together.
      const leftOut = html('details');
      leftOut.appendChild(html('summary'));
      let folded = 0;
      for (const f of fields) {
        const id = 'edit-' + f.path.replace(/[^A-Za-z0-9_]/g, '-');
        const box = html('div', { class: 'edit-field', 'data-path': f.path });
        const name = group ? f.path.replace(/^.*?\]\./, '') : f.path;
        box.appendChild(html('label', { for: id }, name));
        const input = inputFor(f, id);
        box.appendChild(input);
        box.appendChild(html('span', { class: 'edit-hint' }, hint(f)));
        const error = html('p', { class: 'field-error', role: 'alert' });
        error.hidden = true;
        box.appendChild(error);
        input.addEventListener('input', () => changed(f.path, input));
        input.addEventListener('change', () => changed(f.path, input));
        fieldBoxes.set(f.path, { f: f, box: box, input: input, error: error });
        if (f.present) parent.appendChild(box);
        else {
          leftOut.appendChild(box);
          folded++;
        }
      }
      if (folded) {
        leftOut.querySelector('summary').textContent = folded + ' left out, their defaults standing';
        parent.appendChild(leftOut);
      }
    }
    fillInputs();
    if (focusPath && fieldBoxes.has(focusPath)) fieldBoxes.get(focusPath).input.focus();
  }

  function fillInputs() {
    const mine = pending.get(key) || {};
    for (const [path, b] of fieldBoxes) {
      setInput(b.f, b.input, path in mine ? mine[path] : b.f.value);
      markField(path);
    }
    showState();
  }

  function markField(path) {
    const b = fieldBoxes.get(path);
    const mine = pending.get(key) || {};
    b.box.classList.toggle('changed', path in mine);
    b.box.classList.toggle('left-out', !b.f.present && !(path in mine));
    if (path in mine && b.box.parentElement.tagName === 'DETAILS') b.box.parentElement.open = true;
  }

  function changed(path, input) {
    const b = fieldBoxes.get(path);
    // An input of a form since built again (its blur as it goes) changes nothing.
    if (!b || (input && b.input !== input)) return;
    const mine = pending.get(key) || {};
    const v = valueOf(b.f, b.input);
    // The change event of a value already taken (as the field loses focus) leaves the form as it stands.
    if (path in mine ? same(v, mine[path]) : same(v, b.f.value)) return;
    if (same(v, b.f.value)) delete mine[path];
    else mine[path] = v;
    if (Object.keys(mine).length) pending.set(key, mine);
    else pending.delete(key);
    markField(path);
    clearErrors();
    $('edit-note').textContent = '';
    // The trial stands for the values it was made from only.
    if (trial && !same(trial.sent, mine)) clearTrial();
    showState();
  }

  function changes() {
    return Object.assign({}, pending.get(key) || {});
  }

  function showState() {
    const unsaved = pending.has(key);
    const state = !row ? 'none' : trial ? 'applied' : unsaved ? 'unsaved' : 'clean';
    section.dataset.state = state;
    stateOut.className = 'count edit-state ' + state;
    stateOut.textContent = state === 'applied' ? '\u25cf applied, not saved' : state === 'unsaved'
        ? '\u25cf unsaved changes' : state === 'clean' ? 'as saved' : '';
    const title = document.getElementById('viewer-title');
    if (title) title.dataset.unsaved = unsaved ? 'yes' : 'no';
    buttons.apply.disabled = busy || !row;
    buttons.save.disabled = busy || !row || !unsaved;
    buttons.revert.disabled = busy || !unsaved;
    buttons.undo.disabled = busy || !row || !row.undo;
    buttons.undo.title = row && row.undo ? row.undo + ' save' + (row.undo === 1 ? '' : 's') + ' to go back on' : 'nothing saved';
  }

  function clearErrors() {
    rowError.hidden = true;
    rowError.textContent = '';
    for (const b of fieldBoxes.values()) {
      b.error.hidden = true;
      b.error.textContent = '';
    }
  }

  // An error next to its field when it names one the form shows, else above the form.
  function showError(answer) {
    clearErrors();
    const b = answer.field ? fieldBoxes.get(answer.field) : null;
    const text = answer.error || 'the server refused the change';
    if (b) {
      b.error.textContent = text;
      b.error.hidden = false;
      if (b.box.parentElement.tagName === 'DETAILS') b.box.parentElement.open = true;
      b.input.focus();
    } else {
      rowError.textContent = text;
      rowError.hidden = false;
    }
    section.dataset.error = answer.field || 'row';
    bump('errors');
  }

  // Counts what the form has done, for the browser test to wait on.
  function bump(what) {
    section.dataset[what] = String((Number(section.dataset[what]) || 0) + 1);
  }

  async function load(name, keepTrial) {
    const asked = name;
    const answer = await call('GET', '/api/tracks/' + name + '/row');
    if (asked !== key) return;  // another track was opened meanwhile
    if (!keepTrial) clearTrial();
    if (!answer.ok) {
      row = null;
      buildForm();
      $('edit-file').textContent = '';
      showError(answer.body);
      showState();
      return;
    }
    row = answer.body;
    $('edit-file').textContent = row.file + ':' + row.line + ':' + row.column;
    // Values the row now holds, from a save or an editor, are no longer changes.
    const mine = pending.get(key);
    if (mine) {
      for (const f of row.fields) if (f.path in mine && same(mine[f.path], f.value)) delete mine[f.path];
      if (!Object.keys(mine).length) pending.delete(key);
    }
    clearErrors();
    buildForm();
    bump('loaded');
  }

  // ---- The trial track ------------------------------------------------------------------------------------------

  function clearTrial() {
    trial = null;
    $('edit-result').hidden = true;
    $('edit-change').hidden = true;
    const layer = document.getElementById('edit-layer');
    if (layer) layer.remove();
    showState();
  }

  function drawTrial() {
    const old = document.getElementById('edit-layer');
    if (old) old.remove();
    const world = document.getElementById('world');
    if (!trial || !world) return;
    const layer = document.createElementNS(SVG, 'g');
    layer.id = 'edit-layer';
    const r = trial.records;
    const points = [];
    for (let i = 0; i < r.x.length; i++) points.push(r.x[i] + ',' + r.y[i]);
    const line = document.createElementNS(SVG, 'polyline');
    line.setAttribute('class', 'edited');
    line.setAttribute('points', points.join(' '));
    layer.appendChild(line);
    const n = r.x.length;
    const end = document.createElementNS(SVG, 'rect');
    end.setAttribute('class', 'edited-mark');
    end.setAttribute('x', r.x[n - 1] - 11);
    end.setAttribute('y', r.y[n - 1] - 11);
    end.setAttribute('width', 22);
    end.setAttribute('height', 22);
    layer.appendChild(end);
    const mark = document.createElementNS(SVG, 'circle');
    mark.id = 'edit-record';
    mark.setAttribute('class', 'edited-mark');
    mark.setAttribute('r', 12);
    mark.setAttribute('visibility', 'hidden');
    layer.appendChild(mark);
    world.appendChild(layer);
  }

  // Seeks the viewer to record k, and marks where the trial track stands at it.
  function seekTrial(k) {
    if (window.reefAtlas.viewer) window.reefAtlas.viewer.seek(k);
    const mark = document.getElementById('edit-record');
    if (!mark || !trial) return;
    const i = Math.min(k, trial.records.x.length) - 1;
    mark.setAttribute('cx', trial.records.x[i]);
    mark.setAttribute('cy', trial.records.y[i]);
    mark.setAttribute('visibility', 'visible');
  }

  function seekButton(k) {
    const b = html('button', { type: 'button', class: 'seek', 'data-record': k }, 'record ' + k);
    b.addEventListener('click', () => seekTrial(k));
    return b;
  }

  function showTrial() {
    const c = trial.change;
    const change = $('edit-change');
    change.textContent = '';
    const before = c.before.records ? c.before : null;
    const diff = (a, b, unit) => (before ? shown(a) + ' \u2192 ' : '') + shown(b) + unit +
        (before && b !== a ? ' (' + (b > a ? '+' : '') + shown(b - a) + ')' : '');
    change.append('Records ' + diff(c.before.records, c.after.records, '') + '; length ' +
                  diff(c.before.length, c.after.length, ' units') + '; ends at ' +
                  (before ? '(' + c.before.end.slice(0, 2).join(', ') + ') facing ' + c.before.end[2] + ' \u2192 ' : '') +
                  '(' + c.after.end.slice(0, 2).join(', ') + ') facing ' + c.after.end[2] + '. ');
    if (c.first_moved) change.append('First record moved: ', seekButton(c.first_moved), '.');
    else change.append('No record moved.');
    window.reefAtlas.listNotes({ lint: $('edit-lint'), lintCount: $('edit-lint-count'), facts: $('edit-facts'),
                                 factsCount: $('edit-facts-count') }, trial.lint, trial.facts, seekButton);
    $('edit-result').hidden = false;
    change.hidden = false;
  }

  // ---- Apply, Save, Undo ----------------------------------------------------------------------------------------

  async function act(what, run) {
    if (busy || !key) return;
    busy = true;
    showState();
    try {
      await run();
    } catch (e) {
      showError({ error: what + ': ' + e });
    } finally {
      busy = false;
      showState();
    }
  }

  const apply = () => act('apply', async () => {
    const started = performance.now();
    const sent = changes();
    const name = key;
    const answer = await call('POST', '/api/tracks/' + name + '/apply', { fields: sent });
    if (name !== key) return;
    if (!answer.ok) {
      clearTrial();
      showError(answer.body);
      return;
    }
    clearErrors();
    trial = answer.body;
    trial.sent = sent;
    drawTrial();
    showTrial();
    // From the click to the trial track on the page, for the browser test and a benchmark to read.
    const ms = performance.now() - started;
    section.dataset.appliedMs = ms.toFixed(1);
    section.dataset.serverTiming = answer.timing || '';
    bump('applied');
  });

  const save = () => act('save', async () => {
    const name = key;
    const answer = await call('POST', '/api/tracks/' + name + '/save', { fields: changes() });
    if (!answer.ok) {
      showError(answer.body);
      return;
    }
    pending.delete(name);
    clearTrial();
    const problems = answer.body.problems.length ? ' Not regenerated: ' + answer.body.problems.join('; ') : '';
    await load(name);
    $('edit-note').textContent = 'Saved ' + answer.body.file + '; ' + answer.body.modules.length + ' module' +
        (answer.body.modules.length === 1 ? '' : 's') + ' regenerated.' + problems;
    bump('saved');
  });

  const undo = () => act('undo', async () => {
    const answer = await call('POST', '/api/undo', {});
    if (!answer.ok) {
      showError(answer.body);
      return;
    }
    clearTrial();
    await load(key);
    $('edit-note').textContent = 'Undone: ' + answer.body.file + ' as it was before its last save; ' +
        answer.body.modules.length + ' module' + (answer.body.modules.length === 1 ? '' : 's') + ' regenerated.';
    bump('undone');
  });

  function revert() {
    pending.delete(key);
    clearTrial();
    clearErrors();
    fillInputs();
  }

  buttons.apply.addEventListener('click', apply);
  buttons.save.addEventListener('click', save);
  buttons.undo.addEventListener('click', undo);
  buttons.revert.addEventListener('click', revert);
  formBox.addEventListener('submit', (e) => {
    e.preventDefault();
    apply();
  });
  const viewer = document.getElementById('viewer');
  document.addEventListener('keydown', (e) => {
    if (!(e.ctrlKey || e.metaKey) || !viewer.open || !row) return;
    // A field's own value first, so that what was just typed is part of the change.
    const field = e.target.closest && e.target.closest('.edit-field');
    if (field) changed(field.dataset.path, e.target);
    if (e.key === 'Enter') {
      e.preventDefault();
      apply();
    } else if (e.key === 's' || e.key === 'S') {
      e.preventDefault();
      save();
    } else if (e.altKey && (e.key === 'z' || e.key === 'Z' || e.code === 'KeyZ')) {
      e.preventDefault();
      undo();
    }
  });
  window.addEventListener('beforeunload', (e) => {
    if (!pending.size) return;
    e.preventDefault();
    e.returnValue = '';
  });

  // ---- Following the viewer and the tree -------------------------------------------------------------------------

  document.addEventListener('reef-viewer-opened', (e) => {
    const name = e.detail.size + '/' + e.detail.id;
    if (name === key && row) {
      drawTrial();
      return;
    }
    key = name;
    row = null;
    clearTrial();
    clearErrors();
    buildForm();
    showState();
    load(name).catch((err) => showError({ error: String(err) }));
  });
  // The viewer draws the stage again (another track compared, a track changed on disk): the trial goes back on it.
  document.addEventListener('reef-stage-built', () => drawTrial());
  // A save, from this page or another, or an editor's: the open row is read again; unsaved values stay.
  document.addEventListener('reef-tree-changed', (e) => {
    if (!key || !e.detail.changed.includes(key) || busy) return;
    load(key, true).catch((err) => showError({ error: String(err) }));
  });
})();
