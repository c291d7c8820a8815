// The served atlas's link to reef serve: fetches the page's data from the API, starts the viewer on it, and
// follows the server's events, replacing each track that changed on disk in place, so that the open track keeps
// its view. What the tree holds that cannot be read is listed at the top of the page.
'use strict';
(function () {
  const status = document.getElementById('live-status');
  const problems = document.getElementById('live-problems');
  let version = null;
  let names = '';
  // Changes are taken one after another, in the order the server sent them.
  let queue = Promise.resolve();

  const fetchJson = (path) => fetch(path, { cache: 'no-store' }).then((r) => {
    if (!r.ok) throw new Error(path + ': ' + r.status + ' ' + r.statusText);
    return r.json();
  });

  function say(text, broken) {
    status.textContent = text;
    status.classList.toggle('broken', Boolean(broken));
  }

  function showProblems(list) {
    problems.textContent = '';
    for (const p of list || []) {
      const li = document.createElement('li');
      li.textContent = p;
      problems.appendChild(li);
    }
    problems.hidden = !problems.children.length;
  }

  const nameList = (data) => data.tracks.map((t) => t.size + '/' + t.id).join(' ');

  // Every track again, after events were missed (the server restarted, or the page lost it for a while).
  async function catchUp() {
    const data = await fetchJson('/api/atlas');
    // A track that came or went changes the gallery itself, which the server writes: the page is loaded again,
    // its link (#small/10025) keeping the open track.
    if (nameList(data) !== names) {
      location.reload();
      return;
    }
    for (const t of data.tracks) window.reefAtlas.viewer.replaceTrack(t);
    version = data.version;
    showProblems(data.problems);
  }

  async function applyChange(change) {
    if (change.version === version) return;
    if (change.reload) {
      location.reload();
      return;
    }
    if (version === null || change.since !== version) {
      await catchUp();
      return;
    }
    const started = performance.now();
    const fetched = await Promise.all(change.changed.map((name) => fetchJson('/api/tracks/' + name)));
    for (const t of fetched) window.reefAtlas.viewer.replaceTrack(t);
    version = change.version;
    showProblems(change.problems);
    const shown = change.changed.length ? change.changed.map((n) => n.replace('/', ' ')).join(', ') : 'nothing';
    say('live: ' + shown + ' changed on disk at ' + new Date().toLocaleTimeString() + ' (shown in ' +
        Math.round(performance.now() - started) + ' ms)');
    document.dispatchEvent(new CustomEvent('reef-tree-changed', { detail: change }));
  }

  function follow() {
    const events = new EventSource('/api/events');
    events.addEventListener('hello', (e) => {
      const hello = JSON.parse(e.data);
      say('live: following ' + hello.root);
      if (hello.version !== version) queue = queue.then(catchUp).catch((err) => say(String(err), true));
    });
    events.addEventListener('changed', (e) => {
      const change = JSON.parse(e.data);
      queue = queue.then(() => applyChange(change)).catch((err) => say(String(err), true));
    });
    // The browser reconnects by itself after a lost connection, and the hello that follows says what was missed;
    // after an answer that is no stream (a server stopping, or one with every stream taken) it gives up, and the
    // page starts again itself.
    events.addEventListener('error', () => {
      say('not connected to reef serve: trying again', true);
      if (events.readyState !== EventSource.CLOSED) return;
      events.close();
      setTimeout(follow, 2000);
    });
  }

  fetchJson('/api/atlas').then((data) => {
    version = data.version;
    names = nameList(data);
    window.reefAtlas.viewer = window.reefAtlas.start(data);
    showProblems(data.problems);
    follow();
  }).catch((err) => say('cannot load the atlas from reef serve: ' + err, true));
})();
