// A program page: starts the program of this page (its module defines
// KolvarinProgram) with the options of the URL, fits its screen into the
// window, forwards the keyboard and the touch keys, and offers full screen,
// the picture, the demand file and a new start.
//
// For automation the page keeps window.kolvarin: snapshots (each { text,
// width, height, pixels }), exitCode (null while running), stderr, printJobs,
// ready (the first frame is painted), frame (its { width, height }) and fit
// (the screen's place in the stage in device pixels and the canvas's
// whole-number scale: { x, y, w, h, preScaleX, preScaleY }).
'use strict';

(function () {
  const program = document.body.dataset.program;
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const screen = $('screen');
  const stage = $('stage');

  const state = {
    snapshots: [],
    exitCode: null,
    stderr: '',
    printJobs: [],
    ready: false,
    frame: null,
    fit: null,
  };
  window.kolvarin = state;

  // --- The options: URL parameters with the programs' own syntax ---
  const params = new URLSearchParams(location.search);
  function programArguments(withScript) {
    const args = ['--display=browser'];
    if (withScript && params.has('keys')) args.push('--keys=' + params.get('keys'));
    for (const name of ['clock', 'graphics']) {
      if (params.has(name)) args.push('--' + name + '=' + params.get(name));
    }
    for (const flag of ['snap-at-exit', 'snap-updates']) {
      if (params.has(flag) && params.get(flag) !== '0') args.push('--' + flag);
    }
    return args;
  }

  // --- The screen: the platform's fit, in device pixels ---
  // The platform says where the screen goes in the stage and at which
  // whole-number scale the canvas holds the frame; the canvas is then shown
  // at the screen's size, smoothly, to the device pixel.
  function fit() {
    if (!module || !module.kolvarinFit) return;
    const ratio = window.devicePixelRatio || 1;
    const area = stage.getBoundingClientRect();
    const placed = module.kolvarinFit(Math.floor(area.width * ratio), Math.floor(area.height * ratio));
    if (!placed) return;
    state.fit = placed;
    screen.style.width = placed.w / ratio + 'px';
    screen.style.height = placed.h / ratio + 'px';
    screen.style.left = placed.x / ratio + 'px';
    screen.style.top = placed.y / ratio + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  // A page zoomed or moved to a screen of another density fits anew.
  function watchDensity() {
    if (!window.matchMedia) return;
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => {
      fit();
      watchDensity();
    }, { once: true });
  }
  watchDensity();

  // --- The program ---
  let module = null;
  let files = {};
  let lastFrame = '';
  let pictures = 0;
  let listUrl = null;

  function setStatus(text) {
    $('status').textContent = text;
  }

  function ended() {
    $('restart').hidden = false;
    setStatus('Programm beendet');
  }

  const page = {
    canvas: canvas,
    title(text, finished) {
      document.title = finished ? text + ' – beendet' : text;
    },
    frame(width, height) {
      state.frame = { width, height };
      if (lastFrame !== width + 'x' + height) {
        lastFrame = width + 'x' + height;
        fit();
      }
      if (!state.ready) {
        state.ready = true;
        if (window.performance && performance.mark) performance.mark('kolvarin-first-frame');
      }
    },
    snapshot(snap) {
      state.snapshots.push(snap);
    },
    printJob(bytes, text) {
      state.printJobs.push(text);
      $('print-list').textContent = text.replace(/\r\n/g, '\n');
      if (listUrl) URL.revokeObjectURL(listUrl);
      listUrl = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
      const link = $('list-download');
      link.href = listUrl;
      link.hidden = false;
      // After the program has handed the job on: the dialog holds the page.
      setTimeout(() => window.print(), 0);
    },
    status: setStatus,
    fullScreen: toggleFullScreen,
    savePicture: savePicture,
    ended: ended,
    closed: ended,
  };

  function start(withScript) {
    if (module && module.kolvarinAbandon) module.kolvarinAbandon();
    module = null;
    state.exitCode = null;
    state.ready = false;
    state.snapshots = [];
    state.stderr = '';
    state.printJobs = [];
    state.frame = null;
    lastFrame = '';  // the new module fits its first frame afresh
    $('restart').hidden = true;
    setStatus('');
    document.body.focus();
    const options = {
      kolvarinPage: page,
      print: (line) => console.log(line),
      printErr: (line) => {
        state.stderr += line + '\n';
        console.error(line);
      },
      onExit: (code) => {
        state.exitCode = code;
        ended();
      },
      onAbort: (what) => {
        setStatus('Fehler: ' + what);
        $('restart').hidden = false;
      },
    };
    const current = KolvarinProgram(options);
    current.then((instance) => {
      module = instance;
      instance.kolvarinStart(programArguments(withScript), files);
    });
  }

  // --- Keys: the same translation as the window's (in the program) ---
  // Keys the browser keeps: its own full screen, its developer tools, zoom.
  function browserKeeps(event) {
    if (event.metaKey) return true;
    if (event.key === 'F11' || event.key === 'F12') return true;
    if (event.ctrlKey && !event.altKey && ['+', '-', '=', '0'].includes(event.key)) return true;
    return false;
  }
  const modifierKeys = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock',
    'NumLock', 'ScrollLock', 'OS', 'Fn']);
  function mods(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.getModifierState && event.getModifierState('AltGraph') ? 8 : 0);
  }
  function sendKey(key, code, modifiers) {
    if (module && module.kolvarinKey) module.kolvarinKey(key, code, modifiers);
  }
  // Whether a key goes to the program: not while a control of the bar has
  // the focus (Enter there presses the button).
  function programHasFocus(event) {
    const target = event.target;
    return !(target instanceof HTMLElement && target.closest('#bar'));
  }
  document.addEventListener('keydown', (event) => {
    if (!programHasFocus(event) || browserKeeps(event)) return;
    // A device keyboard that composes text says only "Unidentified" here; its
    // text comes as input below.
    if (event.key === 'Unidentified' || event.key === 'Process' || event.key === 'Dead' ||
        event.isComposing) return;
    event.preventDefault();
    if (modifierKeys.has(event.key)) return;
    sendKey(event.key, event.code, mods(event));
  });
  // Typed text from the device's keyboard (touch): one key a character.
  const typing = $('typing');
  typing.addEventListener('input', () => {
    for (const ch of typing.value) sendKey(ch, '', 0);
    typing.value = '';
  });
  window.addEventListener('pagehide', () => {
    if (module && module.kolvarinClose) module.kolvarinClose();
  });

  // --- Touch keys: on a device without a keyboard ---
  const touch = params.get('touch') === '1' ||
    (window.matchMedia && window.matchMedia('(pointer: coarse)').matches &&
     !window.matchMedia('(any-pointer: fine)').matches);
  if (touch) {
    $('touch-keys').hidden = false;
    fit();
  }
  for (const button of document.querySelectorAll('#touch-keys [data-key]')) {
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();  // the focus stays where it is, the device keyboard too
      sendKey(button.dataset.key, '', 0);
    });
  }
  $('keyboard').addEventListener('click', () => typing.focus());

  // --- The bar ---
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }
  // The picture in 4:3 as the platform saves it (720 x 540 for text), without
  // the cursor: the same as the window's Ctrl+F5.
  function savePicture() {
    const frame = module && module.kolvarinPicture && module.kolvarinPicture();
    if (!frame) return;
    const picture = document.createElement('canvas');
    picture.width = frame.width;
    picture.height = frame.height;
    picture.getContext('2d').putImageData(frame, 0, 0);
    picture.toBlob((blob) => {
      if (!blob) return;
      const number = String(++pictures).padStart(3, '0');
      download(blob, 'kolvarin-' + number + '.png');
    }, 'image/png');
  }
  function download(blob, name) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }
  function button(id, action) {
    $(id).addEventListener('click', (event) => {
      action(event);
      event.currentTarget.blur();  // the keys go to the program again
    });
  }
  button('full-screen', toggleFullScreen);
  button('save-picture', savePicture);
  button('restart', () => start(false));

  // parksim reads ka_lunt.dat at its start: a chosen file replaces the
  // example, and the program starts anew with it.
  if (program === 'parksim') {
    $('data-file').hidden = false;
    const input = $('file-input');
    button('choose-file', () => input.click());
    input.addEventListener('change', () => {
      const file = input.files && input.files[0];
      if (!file) return;
      file.arrayBuffer().then((buffer) => {
        files = { 'ka_lunt.dat': new Uint8Array(buffer) };
        $('file-name').textContent = file.name;
        input.value = '';
        start(false);
      });
    });
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  fit();
  start(true);
})();
