// The page around the game: loads its files with a progress bar that counts every byte, scales the 800 × 600
// picture to the window with its aspect kept, keeps the save in the browser's storage for one tab at a time,
// and offers a menu (full screen, mute, the touch aid, the language, back to the title, the save file, a short
// help). A test may set window.mirelundeStart = {arguments: [...], files: {path: text}} before the page loads.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const stage = $('stage');
  const params = new URLSearchParams(location.search);
  const start = window.mirelundeStart || {};
  // What the tests read: the loading's state, the storage's state, the lock.
  const state = window.mirelundePage = { load: 'starting', storage: 'unknown', saving: false, notice: '' };

  // The language: the address's ?lang= first, else the one chosen last on this browser, else Japanese.
  let stored = null;
  try { stored = localStorage.getItem('mirelunde.lang'); } catch (e) { /* storage may be off */ }
  const language = (params.get('lang') || stored) === 'en' ? 'en' : 'ja';
  // The page's words in its language, from the game's text catalogues (words.js, made with the page).
  const words = window.mirelundeWords[language];
  const helpLines = Object.keys(words).filter((id) => id.startsWith('helpLines.')).sort().map((id) => words[id]);
  document.documentElement.lang = language;
  for (const id of ['fullscreen', 'mute', 'aid', 'title', 'export', 'import', 'retry']) $(id).textContent = words[id];
  $('help-button').textContent = words.help;
  $('menu-button').setAttribute('aria-label', words.menu);
  $('menu-button').title = words.menu;
  $('lang').setAttribute('aria-label', words.language);
  $('portrait-text').textContent = words.portrait;
  $('home-hint').textContent = words.homeHint;
  for (const line of helpLines) {
    const item = document.createElement('li');
    item.textContent = line;
    $('help').appendChild(item);
  }
  // The page's name stays the game's, whatever the game calls its window.
  const pageTitle = document.title;
  Object.defineProperty(document, 'title', { get: () => pageTitle, set: () => {}, configurable: true });

  function notice(text, action, onAction) {
    state.notice = text;
    $('notice-text').textContent = text;
    $('notice').classList.toggle('hidden', !text);
    const button = $('notice-action');
    button.classList.toggle('hidden', !action);
    button.textContent = action || '';
    button.onclick = onAction || null;
  }

  // The largest size with the picture's shape that fits; whole multiples stay sharp. The menu button sits in
  // the black margin beside the picture, or under it when the margin is too narrow.
  const kButtonRoom = 56;
  function fit() {
    const full = document.fullscreenElement === stage;
    let scale = Math.min(window.innerWidth / 800, window.innerHeight / 600);
    const roomy = !full && window.innerWidth - 800 * scale < 2 * kButtonRoom;
    stage.classList.toggle('roomy', roomy);
    if (roomy) scale = Math.min(window.innerWidth / 800, (window.innerHeight - kButtonRoom) / 600);
    const css = Math.max(scale, 0.1);
    canvas.style.width = Math.floor(800 * css) + 'px';
    canvas.style.height = Math.floor(600 * css) + 'px';
    const physical = css * (window.devicePixelRatio || 1);
    canvas.classList.toggle('sharp', Math.abs(physical - Math.round(physical)) < 1e-6);
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', function () {
    stage.classList.toggle('full', document.fullscreenElement === stage);
    fit();
  });
  fit();

  // The menu.
  const menu = $('menu');
  function showMenu(shown) {
    menu.hidden = !shown;
    $('menu-button').setAttribute('aria-expanded', String(shown));
    if (!shown) canvas.focus();
  }
  $('menu-button').addEventListener('click', () => showMenu(menu.hidden));
  const game = () => window.mirelundeRunning === true && window.Module;
  const iphone = /iPhone|iPad|iPod/.test(navigator.userAgent);
  if (!document.fullscreenEnabled || !stage.requestFullscreen) $('fullscreen').classList.add('hidden');
  if (iphone && !navigator.standalone) $('home-hint').classList.remove('hidden');
  $('fullscreen').addEventListener('click', function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(function () {});
    showMenu(false);
  });
  const mute = $('mute');
  let mutedShown = false;
  function showMuted(muted) {
    mutedShown = muted;
    mute.textContent = muted ? words.muted : words.mute;
  }
  mute.addEventListener('click', function () {
    if (!game()) return;
    showMuted(Module._mirelunde_toggle_mute() !== 0);
  });
  $('aid').addEventListener('click', function () {
    showMenu(false);
    if (game()) Module._mirelunde_show_touch_marks();
  });
  $('title').addEventListener('click', function () {
    if (!game()) return;
    showMenu(false);
    if (!Module.gameUnderWay || !window.confirm(words.askTitle)) return;
    Module._mirelunde_press_escape();
  });
  $('help-button').addEventListener('click', () => { $('help').hidden = !$('help').hidden; });
  // The label follows the game's own mute key too.
  function watch() {
    if (!state.firstFrameAt && window.Module && Module.frameCount > 0) state.firstFrameAt = performance.now();
    if (game() && Module._mirelunde_muted) {
      const muted = Module._mirelunde_muted() !== 0;
      if (muted !== mutedShown) showMuted(muted);
    }
    requestAnimationFrame(watch);
  }
  showMuted(false);
  requestAnimationFrame(watch);

  // The language is the program's own option; changing it starts the game again in that language.
  const lang = $('lang');
  lang.value = language;
  lang.addEventListener('change', function () {
    if (game() && Module.gameUnderWay && !window.confirm(words.askLanguage)) {
      lang.value = language;
      return;
    }
    try { localStorage.setItem('mirelunde.lang', lang.value); } catch (e) { /* kept for this visit only */ }
    const next = new URL(location.href);
    if (lang.value === 'ja') next.searchParams.delete('lang'); else next.searchParams.set('lang', lang.value);
    location.href = next.toString();
  });

  // Tab leaves the canvas for the page's controls instead of reaching the game.
  window.addEventListener('keydown', function (event) {
    if (event.key === 'Tab') event.stopImmediatePropagation();
  }, true);
  // A two-finger tap asks for the touch aid.
  canvas.addEventListener('touchstart', function (event) {
    if (event.touches.length === 2 && game()) Module._mirelunde_show_touch_marks();
  }, { passive: true });

  // The browser lets sound start only from an input that carries the player's activation: the context is
  // resumed on those, before the game sees them.
  function resumeAudio() {
    const context = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== 'running') context.resume().catch(function () {});
  }
  for (const type of ['pointerup', 'touchend', 'click', 'keydown']) {
    document.addEventListener(type, resumeAudio, true);
  }

  // The screen stays awake while the game runs and the page is seen.
  let wakeLock = null;
  async function keepAwake() {
    if (!navigator.wakeLock || document.visibilityState !== 'visible' || !game() || wakeLock) return;
    try {
      wakeLock = await navigator.wakeLock.request('screen');
      wakeLock.addEventListener('release', () => { wakeLock = null; });
    } catch (e) { /* not allowed now: tried again when the page is seen again */ }
  }
  document.addEventListener('visibilitychange', keepAwake);

  // ----- The save's storage: IndexedDB, for one tab at a time.

  async function storageWorks() {
    try {
      if (!window.indexedDB) return false;
      return await new Promise((resolve) => {
        const request = indexedDB.open('mirelunde-probe');
        request.onsuccess = () => { request.result.close(); resolve(true); };
        request.onerror = () => resolve(false);
        request.onblocked = () => resolve(false);
      });
    } catch (e) {
      return false;
    }
  }

  // A Web Lock held for the page's life: the tab that holds it is the one that saves.
  function holdSaveLock(steal) {
    return new Promise((resolve) => {
      if (!navigator.locks) { resolve(true); return; }
      const options = steal ? { steal: true } : { ifAvailable: true };
      navigator.locks.request('mirelunde-save', options, (lock) => {
        if (!lock) { resolve(false); return undefined; }
        resolve(true);
        return new Promise(() => {});  // held until the page goes
      }).catch(() => {
        // Another tab took the lock over.
        state.saving = false;
        notice(words.takenOver);
      });
    });
  }

  async function prepareStorage() {
    if (!(await storageWorks())) {
      state.storage = 'missing';
      notice(words.noStorage);
      return;
    }
    state.storage = 'ok';
    state.saving = await holdSaveLock(false);
    if (!state.saving) {
      notice(words.otherTab, words.takeOver, async function () {
        state.saving = await holdSaveLock(true);
        notice('');
      });
    }
  }

  // What the game's storage asks of the page (platform/storage.cpp).
  let persistAsked = false;
  const keeping = {
    allowed: () => state.saving,
    kept: function (ok) {
      if (ok && !persistAsked && navigator.storage && navigator.storage.persist) {
        persistAsked = true;
        navigator.storage.persist().catch(function () {});
      }
      if (state.onKept) state.onKept(ok);
    },
  };

  // Export and import of the save file.
  const kSavePath = '/save/save.dat';
  $('export').addEventListener('click', function () {
    if (!game()) return;
    if (!Module.FS.analyzePath(kSavePath).exists) { notice(words.noSave); return; }
    const blob = new Blob([Module.FS.readFile(kSavePath)], { type: 'application/octet-stream' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'mirelunde-save.dat';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  });
  $('import').addEventListener('click', () => { if (game()) $('import-file').click(); });
  $('import-file').addEventListener('change', async function () {
    const file = this.files && this.files[0];
    this.value = '';
    if (!file) return;
    if (!state.saving) { notice(state.storage === 'missing' ? words.noStorage : words.otherTab); return; }
    if (file.size === 0 || file.size > 65536) { notice(words.importBad); return; }
    if (!window.confirm(words.askImport)) return;
    Module.FS.writeFile(kSavePath, new Uint8Array(await file.arrayBuffer()));
    state.onKept = function (ok) {
      state.onKept = null;
      if (ok) location.reload(); else notice(words.saveFailed);
    };
    Module._mirelunde_keep_files_now();
  });

  // ----- Loading: every file's bytes counted, a failed or stalled download tried again, then told.

  const loading = $('loading');
  const status = $('status');
  const progress = $('progress');
  const kTries = 3;
  const kStall = 15000;  // no byte for this long counts as a failed try

  if (location.protocol === 'file:') {
    state.load = 'needs-server';
    status.textContent = words.needsServer;
    progress.classList.add('hidden');
    return;
  }

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1);
  }

  async function fetchWithProgress(url, onBytes) {
    const abort = new AbortController();
    let stall = setTimeout(() => abort.abort(), kStall);
    try {
      // Versioned files never change; the list of them is asked for again on every visit.
      const response = await fetch(url, { signal: abort.signal, cache: url.includes('?v=') ? 'default' : 'no-cache' });
      if (!response.ok) throw new Error(url + ': ' + response.status);
      const reader = response.body.getReader();
      const parts = [];
      let length = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        clearTimeout(stall);
        stall = setTimeout(() => abort.abort(), kStall);
        parts.push(value);
        length += value.length;
        onBytes(value.length);
      }
      const bytes = new Uint8Array(length);
      let offset = 0;
      for (const part of parts) {
        bytes.set(part, offset);
        offset += part.length;
      }
      return bytes;
    } finally {
      clearTimeout(stall);
    }
  }

  const received = {};
  let total = 0;
  function showProgress() {
    const done = Object.values(received).reduce((a, b) => a + b, 0);
    progress.value = total ? Math.min(done / total, 1) : 0;
    status.textContent = words.loading + ' ' + Math.round(progress.value * 100) + '%';
    $('bytes').textContent = megabytes(done) + ' / ' + megabytes(total) + ' ' + words.megabytes;
  }

  async function fetchFile(name, url) {
    for (let attempt = 1; ; attempt++) {
      received[name] = 0;
      showProgress();
      try {
        return await fetchWithProgress(url, (count) => { received[name] += count; showProgress(); });
      } catch (error) {
        console.error('mirelunde: download of ' + name + ' failed (try ' + attempt + '):', String(error));
        if (attempt >= kTries) throw error;
        await new Promise((resolve) => setTimeout(resolve, 500 * attempt));
      }
    }
  }

  const fetched = {};
  async function fetchAll() {
    if (!fetched['files.json']) {
      fetched['files.json'] = JSON.parse(new TextDecoder().decode(await fetchFile('files.json', 'files.json')));
      received['files.json'] = 0;
    }
    const list = fetched['files.json'];
    const names = partOf(list, 'start');
    total = names.reduce((sum, name) => sum + list.files[name].size, 0);
    offline(list.version);
    await Promise.all(names.map(async (name) => {
      if (!fetched[name]) {
        const url = name + '?v=' + list.version;
        fetched[name] = await fetchFile(name, url);
        keepOffline(list.version, url, fetched[name]);
      }
      received[name] = list.files[name].size;
      showProgress();
    }));
  }

  // The files of a part for the page's language.
  function partOf(list, part) {
    return Object.keys(list.files).filter((name) =>
      list.files[name].part === part && (!list.files[name].lang || list.files[name].lang === language));
  }

  function runScript(name) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = URL.createObjectURL(new Blob([fetched[name]], { type: 'text/javascript' }));
      script.onload = resolve;
      script.onerror = reject;
      document.body.appendChild(script);
    });
  }

  // The rest of the play, fetched while the title runs; a change into the game waits for it (the game asks
  // Module.playFilesThere), and a failed download is told with a way to try again.
  async function fetchLater() {
    const list = fetched['files.json'];
    const names = partOf(list, 'later');
    try {
      await Promise.all(names.map(async (name) => {
        if (fetched[name]) return;
        const url = name + '?v=' + list.version;
        fetched[name] = await fetchFile(name, url);
        keepOffline(list.version, url, fetched[name]);
      }));
    } catch (error) {
      notice(words.failed, words.retry, () => { notice(''); fetchLater(); });
      return;
    }
    for (const name of names.filter((n) => n.endsWith('.js'))) await runScript(name);
    Module.playFilesThere = true;
  }

  // The offline copy (sw.js): the worker of this version, and the game's files put into its cache as they
  // arrive, so that they are not downloaded twice.
  const keptOffline = [];
  function offline(version) {
    if (!navigator.serviceWorker || !window.caches) return;
    navigator.serviceWorker.register('sw.js?v=' + version).catch(function (error) {
      console.error('mirelunde: no offline copy:', String(error));
    });
  }
  function keepOffline(version, url, bytes) {
    if (!window.caches) return;
    keptOffline.push(caches.open('mirelunde-' + version)
      .then((cache) => cache.match(url).then((kept) => kept ||
        cache.put(url, new Response(bytes, { headers: { 'Content-Type': 'application/octet-stream' } }))))
      .catch(() => {}));
    Promise.all(keptOffline).then(() => {
      const list = fetched['files.json'];
      if (keptOffline.length === partOf(list, 'start').length + partOf(list, 'later').length) state.offline = true;
    });
  }

  // The page is the window: no question at start; data and font from the preloaded files, the save in the
  // browser's storage.
  const args = ['--windowed', '--datadir', '/data', '--savedir', '/save'];
  if (language !== 'ja') args.push('--lang', language);

  function startGame() {
    state.load = 'running';
    window.Module = {
      canvas: canvas,
      arguments: start.arguments || args,
      startFiles: start.files || {},
      storageState: state.storage,
      keeping: keeping,
      wasmBinary: fetched['mirelunde.wasm'],
      getPreloadedPackage: (name) => fetched[name.split('/').pop()].buffer,
      playFilesThere: false,
      // The game reads its pictures and sounds itself: the browser need not decode them.
      noImageDecoding: true,
      noAudioDecoding: true,
      locateFile: (name) => name,
      setStatus: function () {},  // the page shows its own progress
      postRun: [function () {
        loading.classList.add('hidden');
        canvas.focus();
        window.mirelundeRunning = true;
        keepAwake();
        fetchLater();
      }],
      print: function (text) { console.log(text); },
      printErr: function (text) { console.error(text); },
      onAbort: function (what) {
        state.load = 'failed';
        loading.classList.remove('hidden');
        status.textContent = words.failed + ' (' + what + ')';
      },
      onGameEnded: function () {
        window.mirelundeEnded = true;
        if (!start.arguments) location.reload();
      },
    };
    // The packages that come before the title add their files as the game starts; then the game.
    const packages = partOf(fetched['files.json'], 'start').filter((n) => n.endsWith('.js') && n !== 'mirelunde.js');
    Promise.all(packages.map(runScript)).then(() => runScript('mirelunde.js'));
  }

  async function load() {
    state.load = 'loading';
    $('retry').classList.add('hidden');
    progress.classList.remove('hidden');
    try {
      await Promise.all([fetchAll(), state.storage === 'unknown' ? prepareStorage() : null]);
    } catch (error) {
      state.load = 'failed';
      status.textContent = words.failed;
      $('retry').classList.remove('hidden');
      $('retry').focus();
      return;
    }
    startGame();
  }
  $('retry').addEventListener('click', load);
  status.textContent = words.loading;
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  canvas.addEventListener('pointerdown', function () { canvas.focus(); });
  load();
})();
