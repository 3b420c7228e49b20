// The page around the game: scales the 800 × 600 picture to the window with its aspect kept, shows the loading
// progress until the game runs, and offers full screen, mute and the language. A test may set
// window.mirelundeStart = {arguments: [...], files: {path: text}} before the page loads.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const loading = document.getElementById('loading');
  const status = document.getElementById('status');
  const progress = document.getElementById('progress');
  const params = new URLSearchParams(location.search);
  const start = window.mirelundeStart || {};

  // The language: the address's ?lang= first, else the one chosen last on this browser, else Japanese.
  let stored = null;
  try { stored = localStorage.getItem('mirelunde.lang'); } catch (e) { /* storage may be off */ }
  const chosen = params.get('lang') || stored;
  const language = chosen === 'en' ? 'en' : 'ja';
  // The page's words, from the game's text catalogues (words.js, made with the page).
  const words = window.mirelundeWords[language];
  document.documentElement.lang = language;
  document.getElementById('fullscreen').textContent = words.fullscreen;
  document.getElementById('mute').textContent = words.mute;
  status.textContent = words.loading;

  // The largest size with the picture's shape that fits; whole multiples stay sharp.
  function fit() {
    const scale = Math.min(stage.clientWidth / 800, stage.clientHeight / 600);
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

  document.getElementById('fullscreen').addEventListener('click', function () {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function () {});
    }
    canvas.focus();
  });
  const mute = document.getElementById('mute');
  mute.addEventListener('click', function () {
    if (!window.Module || !Module._mirelunde_toggle_mute) return;
    const muted = Module._mirelunde_toggle_mute();
    mute.textContent = muted ? words.muted : words.mute;
    canvas.focus();
  });

  // The language is the program's own option; changing it starts the game again in that language.
  const lang = document.getElementById('lang');
  lang.value = language;
  lang.addEventListener('change', function () {
    try { localStorage.setItem('mirelunde.lang', lang.value); } catch (e) { /* kept for this visit only */ }
    const next = new URL(location.href);
    if (lang.value === 'ja') next.searchParams.delete('lang'); else next.searchParams.set('lang', lang.value);
    location.href = next.toString();
  });

  // The page is the window: no question at start; data and font from the preloaded files, the save in the
  // browser's storage.
  const args = ['--windowed', '--datadir', '/data', '--savedir', '/save'];
  if (language !== 'ja') args.push('--lang', language);

  window.Module = {
    canvas: canvas,
    arguments: start.arguments || args,
    startFiles: start.files || {},
    setStatus: function (text) {
      // emscripten reports "Downloading data... (done/total)".
      const match = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (match) {
        progress.value = Number(match[1]) / Number(match[2]);
        status.textContent = words.loading + ' ' + Math.round(progress.value * 100) + '%';
      } else if (text) {
        status.textContent = text;
      }
    },
    postRun: [function () {
      loading.classList.add('hidden');
      canvas.focus();
      window.mirelundeRunning = true;
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    onAbort: function (what) {
      loading.classList.remove('hidden');
      status.textContent = words.error + what;
    },
    onGameEnded: function () {
      window.mirelundeEnded = true;
      if (!start.arguments) location.reload();
    },
  };
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  canvas.addEventListener('pointerdown', function () { canvas.focus(); });
})();
