// A program page: starts the program of this page (its module defines
// KolvarinProgram) with the options of the URL, fits its screen into the
// window, forwards the keyboard and the touch keys, and offers full screen,
// the picture, the screen's data tables, lessons (a link, a file), the
// demand file, the language and a new start.
//
// For automation the page keeps window.kolvarin: snapshots (each { text,
// width, height, pixels }), exitCode (null while running), stderr, printJobs,
// ready (the first frame is painted), frame (its { width, height }), fit
// (the screen's place in the stage in device pixels and the canvas's
// whole-number scale: { x, y, w, h, preScaleX, preScaleY }), data (every
// table published, in order: { name, csv, bytes }), lesson() (the recording
// so far), lessonLink() (a Promise of the link that replays it), snapshot()
// (the current screen), replaying, language, screenKeys (the keys the current
// screen offers, null once ended), copied (the text Ctrl+C copied) and starts
// (how often a program was started on this page: a new start, a language, a
// page restored from the back-forward cache each count).
'use strict';

(function () {
  const program = document.body.dataset.program;
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const screen = $('screen');
  const stage = $('stage');

  const params = new URLSearchParams(location.search);
  const texts = window.KolvarinTexts;
  let language = texts.chosen(params);

  const state = {
    snapshots: [],
    exitCode: null,
    stderr: '',
    printJobs: [],
    ready: false,
    frame: null,
    fit: null,
    data: [],
    screenKeys: null,
    copied: null,
    starts: 0,
    language: language,
    lesson: () => (module && module.kolvarinLesson ? module.kolvarinLesson() : ''),
    lessonLink: () => lessonLink(),
    snapshot: () => (module && module.kolvarinSnapshot ? module.kolvarinSnapshot() : null),
  };
  // Until the module says, a lesson given at the start counts as replaying.
  Object.defineProperty(state, 'replaying', {
    enumerable: true,
    get: () => replayGiven && state.exitCode === null
      && (!module || !module.kolvarinReplaying || module.kolvarinReplaying()),
  });
  window.kolvarin = state;
  const t = (key) => texts.text(language, key);

  // --- The options: URL parameters with the programs' own syntax ---
  function programArguments(withScript, lessonFile) {
    const args = ['--display=browser', '--lang=' + language];
    if (lessonFile) args.push('--keys-file=' + lessonFile);
    else if (withScript && params.has('keys')) args.push('--keys=' + params.get('keys'));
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
    layOut();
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

  let replayGiven = false;  // the program was started with a lesson
  let lessons = 0;
  let tables = [];         // the current screen's tables

  function setStatus(text) {
    $('status').textContent = text;
  }
  function notice(text, kind) {
    const box = $('notice');
    box.textContent = text;
    box.className = kind || '';
    box.hidden = !text;
    fit();
  }

  function ended() {
    screenKeys = null;
    state.screenKeys = null;
    shownKeys = '';
    $('screen-keys').replaceChildren();
    $('restart').hidden = false;
    $('skip-to-end').hidden = true;
    setStatus(t('ended'));
  }
  // A replay shows its control while it delivers.
  function replayControls() {
    $('skip-to-end').hidden = !state.replaying;
  }

  const page = {
    canvas: canvas,
    title(text, finished) {
      document.title = finished ? text + t('endedTitle') : text;
    },
    frame(width, height) {
      state.frame = { width, height };
      showScreenKeys();
      if (lastFrame !== width + 'x' + height) {
        lastFrame = width + 'x' + height;
        fit();
      }
      screenTextSoon();
      if (!state.ready) {
        state.ready = true;
        showRecordsRead();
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
    status(text) {
      setStatus(text);
      replayControls();
    },
    table(table) {
      state.data.push({ name: table.name, csv: table.csv, bytes: table.bytes });
      // A table published again on the same screen replaces its old self.
      const same = tables.findIndex((old) => old.name === table.name);
      if (same >= 0) tables[same] = table;
      else tables.push(table);
      showTables();
    },
    tablesWithdrawn() {
      tables = [];
      showTables();
    },
    cursor: showCursor,
    fullScreen: toggleFullScreen,
    savePicture: savePicture,
    copy: copyScreen,
    ended: ended,
    closed: ended,
  };

  // lesson: the text of a lesson to replay, or none.
  function start(withScript, lesson) {
    if (module && module.kolvarinAbandon) module.kolvarinAbandon();
    const run = ++state.starts;
    module = null;
    state.exitCode = null;
    state.ready = false;
    state.snapshots = [];
    state.stderr = '';
    state.printJobs = [];
    state.frame = null;
    state.data = [];
    state.screenKeys = null;
    screenKeys = null;
    shownKeys = '';
    $('screen-keys').replaceChildren();
    tables = [];
    showTables();
    replayGiven = lesson !== undefined;
    lastFrame = '';  // the new module fits its first frame afresh
    $('restart').hidden = true;
    $('skip-to-end').hidden = !replayGiven;
    setStatus('');
    const startFiles = Object.assign({}, files);
    if (replayGiven) startFiles['lektion.txt'] = lesson;
    resetScreenText();
    showDemandLine('');
    focusScreen();
    const options = {
      kolvarinPage: page,
      print: (line) => console.log(line),
      printErr: (line) => {
        state.stderr += line + '\n';
        console.error(line);
      },
      onExit: (code) => {
        // A program replaced by a new start (one closed as the page went into
        // the back-forward cache may end only after its return) ends unseen.
        if (run !== state.starts) return;
        state.exitCode = code;
        // A lesson the program refuses runs nothing: its reason on the page.
        if (replayGiven && code === 64) notice(t('badLesson') + '\n' + state.stderr.trim());
        showDemandFault();
        ended();
      },
      onAbort: (what) => {
        if (run !== state.starts) return;
        setStatus(t('error') + what);
        $('restart').hidden = false;
      },
    };
    const current = KolvarinProgram(options);
    current.then((instance) => {
      module = instance;
      instance.kolvarinStart(programArguments(withScript, replayGiven ? 'lektion.txt' : ''),
        startFiles);
      replayControls();
    });
  }

  // --- Keys: the same translation as the window's (in the program) ---
  // Keys the browser keeps: those the programs read none of. The function
  // keys alone (reload, find, help, full screen, developer tools), and Ctrl
  // with R, P, F and zoom. The programs' menus read only the arrows' scan
  // codes and everything else by character; Ctrl+F5..F7, Ctrl+Insert and
  // Ctrl+Pause are the display's own.
  const FUNCTION_KEY = /^F([1-9]|1[0-2])$/;
  function browserKeeps(event) {
    if (event.metaKey) return true;
    if (FUNCTION_KEY.test(event.key) && !event.ctrlKey && !event.altKey) return true;
    if (event.key === 'F11' || event.key === 'F12') return true;
    if (event.ctrlKey && !event.altKey && ['+', '-', '=', '0'].includes(event.key)) return true;
    if (event.ctrlKey && !event.altKey && ['KeyR', 'KeyP', 'KeyF'].includes(event.code)) return true;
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
  // Whether a key goes to the program: while the screen has the focus (or
  // nothing, or the field for the device's keyboard), not while a control of
  // the page has it (Enter there presses the button).
  function programHasFocus(event) {
    const target = event.target;
    if (!(target instanceof HTMLElement) || target === typing) return true;
    return !target.closest('#bar, #below-screen, #data-panel, #share-box, #notice, #touch-keys');
  }
  document.addEventListener('keydown', (event) => {
    if (programHasFocus(event) && moveFocus(event)) return;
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
  // A page restored from the back-forward cache holds a program that was
  // closed as the page went: it starts afresh, as on a new visit.
  window.addEventListener('pageshow', (event) => {
    if (event.persisted) {
      notice('');
      startAsLoaded();
    }
  });

  // --- The key row and taps: the keys the current screen offers ---
  const touch = params.get('touch') === '1' ||
    (window.matchMedia && window.matchMedia('(pointer: coarse)').matches &&
     !window.matchMedia('(any-pointer: fine)').matches);
  if (touch) {
    $('touch-keys').hidden = false;
    document.body.classList.add('touch');
  }
  // Phones: in portrait the stage is as high as the screen and the key row
  // follows it; in a wide landscape the screen takes the height.
  function layOut() {
    if (!touch) return;
    const portrait = window.innerHeight > window.innerWidth;
    // Beside the screen only where its margins leave room (a phone, not a tablet).
    const wide = window.innerWidth > window.innerHeight * 1.6;
    document.body.classList.toggle('portrait', portrait);
    document.body.classList.toggle('landscape', wide);
    stage.style.height = portrait ? Math.floor(window.innerWidth * 3 / 4) + 'px' : '';
  }
  const KEY_NAMES = { Enter: 'keyEnter', Escape: 'keyEscape', Backspace: 'keyBackspace' };
  const ARROWS = { ArrowUp: '↑', ArrowDown: '↓', ArrowLeft: '←', ArrowRight: '→' };
  let screenKeys = null;  // the platform's { anyKey, keys } of the current screen
  let shownKeys = '';
  function showScreenKeys() {
    const offer = module && module.kolvarinScreenKeys ? module.kolvarinScreenKeys() : null;
    if (!offer) return;
    screenKeys = offer;
    state.screenKeys = offer;
    const signature = JSON.stringify(offer.keys.map((k) => [k.keys, k.word])) + language;
    if (signature === shownKeys) return;
    shownKeys = signature;
    const row = $('screen-keys');
    row.replaceChildren();
    for (const key of offer.keys) {
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.key = key.keys.join(' ');
      const first = key.keys[0];
      const name = KEY_NAMES[first] ? t(KEY_NAMES[first]) : ARROWS[first] || first;
      const letter = document.createElement('b');
      letter.textContent = name;
      button.append(letter);
      if (key.word) button.append(' ' + key.word);
      button.addEventListener('pointerdown', (event) => {
        event.preventDefault();  // the focus stays where it is, the device keyboard too
      });
      button.addEventListener('click', () => sendKeys(key.keys));
      row.append(button);
    }
  }
  function sendKeys(keys) {
    for (const key of keys) sendKey(key, '', 0);
  }
  // A tap or click on the screen: the key of what is under it, or (on a
  // screen that waits for any key) Enter.
  canvas.addEventListener('click', (event) => {
    if (!screenKeys || !state.frame) return;
    const box = canvas.getBoundingClientRect();
    const x = (event.clientX - box.left) * state.frame.width / box.width;
    const y = (event.clientY - box.top) * state.frame.height / box.height;
    const hit = screenKeys.keys.find(({ area: [ax, ay, aw, ah] }) =>
      aw > 0 && x >= ax && x < ax + aw && y >= ay && y < ay + ah);
    if (hit) sendKeys(hit.keys);
    else if (screenKeys.anyKey) sendKey('Enter', '', 0);
  });
  // Ctrl+C: the screen as text on the clipboard.
  function copyScreen(text) {
    state.copied = text;
    if (!navigator.clipboard) return;
    navigator.clipboard.writeText(text).then(() => setStatus(t('screenCopied')), () => {});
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
      focusScreen();  // the keys go to the program again
    });
  }
  button('full-screen', toggleFullScreen);
  button('save-picture', savePicture);
  button('restart', () => {
    notice('');
    start(false);
  });

  // --- The data: the current screen's tables beside it ---
  function showTables() {
    const panel = $('data-panel');
    panel.replaceChildren();
    if (!tables.length) {
      const none = document.createElement('p');
      none.textContent = t('noData');
      panel.append(none);
    }
    for (const table of tables) {
      const element = document.createElement('table');
      element.createCaption().textContent = table.name;
      const head = element.createTHead().insertRow();
      for (const column of table.columns) {
        const cell = document.createElement('th');
        cell.scope = 'col';
        cell.textContent = column;
        head.append(cell);
      }
      const body = element.createTBody();
      for (const row of table.rows) {
        const line = body.insertRow();
        for (const value of row) line.insertCell().textContent = value;
      }
      const save = document.createElement('button');
      save.type = 'button';
      save.className = 'csv-download';
      save.textContent = t('csvDownload');
      save.addEventListener('click', () => {
        download(new Blob([table.bytes], { type: 'text/csv' }), table.name + '.csv');
        save.blur();
      });
      const section = document.createElement('section');
      section.append(element, save);
      panel.append(section);
    }
  }
  button('data', () => {
    const panel = $('data-panel');
    panel.hidden = !panel.hidden;
    $('data').setAttribute('aria-expanded', String(!panel.hidden));
    fit();
  });

  // --- Lessons: the recording so far as a link or a file, and replayed ---
  const LESSON_PREFIX = '#lesson=';
  const LINK_LIMIT = 64 * 1024;
  const LESSON_LIMIT = 1024 * 1024;
  const isLesson = (bytes) => new TextDecoder().decode(bytes.subarray(0, 32))
    .startsWith('{# kolvarin lesson ');

  async function transform(bytes, stream) {
    const out = new Response(new Blob([bytes]).stream().pipeThrough(stream));
    return new Uint8Array(await out.arrayBuffer());
  }
  function base64url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  // The link to this page (its options but the script) that replays the
  // recording so far: deflated, URL-safe base64 in the fragment, which never
  // goes to the server.
  async function lessonLink() {
    const text = new TextEncoder().encode(state.lesson());
    const packed = await transform(text, new CompressionStream('deflate-raw'));
    const query = new URLSearchParams(location.search);
    query.delete('keys');
    query.set('lang', language);
    return location.origin + location.pathname + '?' + query.toString() + LESSON_PREFIX +
      base64url(packed);
  }
  // The lesson of a link, strictly: a wrong character, a cut-off stream or
  // too much gives an error and no lesson.
  async function lessonOfLink(code) {
    if (code.length > LINK_LIMIT) throw new Error(t('linkTooLong'));
    if (!/^[A-Za-z0-9_-]*$/.test(code) || code.length % 4 === 1) throw new Error(t('linkBroken'));
    const binary = atob(code.replace(/-/g, '+').replace(/_/g, '/'));
    const packed = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    let text;
    try {
      text = await transform(packed, new DecompressionStream('deflate-raw'));
    } catch (e) {
      throw new Error(t('linkBroken'));
    }
    if (text.length > LESSON_LIMIT) throw new Error(t('linkTooLong'));
    if (!isLesson(text)) throw new Error(t('linkBroken'));
    return text;
  }
  button('share', () => {
    lessonLink().then((link) => {
      $('share-box').hidden = false;
      const field = $('share-link');
      field.value = link;
      fit();
      const copied = navigator.clipboard ? navigator.clipboard.writeText(link) : Promise.reject();
      copied.then(() => notice(t('linkCopied'), 'info'), () => {
        field.select();
        notice(t('linkShown'), 'info');
      });
    });
  });
  button('save-lesson', () => {
    const number = String(++lessons).padStart(3, '0');
    download(new Blob([state.lesson()], { type: 'text/plain' }), 'kolvarin-lektion-' + number + '.txt');
  });
  button('skip-to-end', () => sendKey('End', 'End', 0));

  // A chosen file: a lesson is replayed on every page; parksim also reads
  // ka_lunt.dat at its start, and another such file replaces the example
  // (for every new start, until the example is chosen again).
  const input = $('file-input');
  button('choose-file', () => input.click());
  input.addEventListener('change', () => {
    const file = input.files && input.files[0];
    if (!file) return;
    file.arrayBuffer().then((buffer) => {
      const bytes = new Uint8Array(buffer);
      input.value = '';
      notice('');
      if (isLesson(bytes)) {
        $('file-name').textContent = file.name;
        start(false, bytes);
      } else if (program === 'parksim') {
        files = { 'ka_lunt.dat': bytes };
        $('file-name').textContent = file.name;
        start(false);
      } else {
        notice(t('notALesson').replace('%s', file.name));
      }
    });
  });

  // --- The language: of the program and of the page ---
  function showLanguage() {
    texts.apply(language);
    $('language').value = language;
    if (program === 'parksim' && !files['ka_lunt.dat']) $('file-name').textContent = t('exampleFile');
    showTables();
    resetScreenText();
  }
  $('language').addEventListener('change', (event) => {
    const chosen = event.target.value;
    event.target.blur();
    if (chosen === language) return;
    texts.remember(chosen);
    // The page says so before the program starts anew.
    notice(t('restarting'), 'info');
    setTimeout(() => {
      language = state.language = chosen;
      params.set('lang', chosen);
      history.replaceState(null, '', '?' + params.toString() + location.hash);
      showLanguage();
      notice('');
      start(false);
    }, 1000);
  });

  // --- Focus: the screen takes the keys, Shift+Tab leads out ---
  // Tab is a key of the PC's keyboard that the programs read as any other
  // (the title and parksim's menu go on at it), so it stays the program's;
  // Shift+Tab, which no program reads, leads from the screen to the bar's
  // last control. From the bar's last control the browser's own Tab comes
  // back to the screen, the next in the page's order.
  function focusScreen() {
    screen.focus({ preventScroll: true });
  }
  function moveFocus(event) {
    if (event.key !== 'Tab' || !event.shiftKey || event.ctrlKey || event.altKey || event.metaKey) return false;
    event.preventDefault();
    const bar = Array.from(document.querySelectorAll('#bar a[href], #bar button, #bar select'))
      .filter((element) => element.getClientRects().length > 0 && !element.disabled);
    if (bar.length) bar[bar.length - 1].focus();
    return true;
  }

  // --- The screen as text, for assistive technology ---
  // The text screen's rows (frame and block characters left out), or on a
  // graphics screen a line that says which picture it is and its texts in
  // reading order. Kept in the page and refreshed a moment after the screen
  // changed; only the rows that changed are announced, politely.
  let screenTextTimer = 0;
  let readRows = [];
  function screenTextSoon() {
    if (!screenTextTimer) screenTextTimer = setTimeout(updateScreenText, 150);
  }
  function resetScreenText() {
    clearTimeout(screenTextTimer);
    screenTextTimer = 0;
    readRows = [];
    $('screen-text').replaceChildren();
    $('screen-news').replaceChildren();
    $('canvas').setAttribute('aria-label', t('screenLabel'));
  }
  const readable = (line) => line.replace(/[\u2500-\u259f]/g, ' ').replace(/\s+/g, ' ').trim();
  // The rows of a snapshot's text as they are read: { rows, picture }.
  function readScreen(text) {
    const lines = text.split('\n');
    if (lines[0] === 'mode text') {
      return { rows: lines.slice(3, 28).map(readable), picture: null };
    }
    // Each text once (a chart drawn again logs its texts again), the plot's
    // marks left out.
    const drawn = new Map();
    for (const line of lines) {
      const match = /^text (-?\d+) (-?\d+) .*? "((?:[^"\\]|\\.)*)"$/.exec(line);
      const said = match && readable(match[3].replace(/\\(.)/g, '$1'));
      if (said && said !== '*') drawn.set(match[1] + ' ' + match[2] + ' ' + said, { x: +match[1], y: +match[2], said });
    }
    // Reading order: top to bottom, left to right, a line's texts in one
    // row; a hot letter drawn apart from the rest of its word joins it.
    const texts = [];
    let lastY = null;
    for (const d of [...drawn.values()].sort((a, b) => a.y - b.y || a.x - b.x)) {
      if (d.y !== lastY) texts.push(d.said);
      else texts[texts.length - 1] += (/(^| )\p{Lu}$/u.test(texts[texts.length - 1]) ? '' : ' ') + d.said;
      lastY = d.y;
    }
    const picture = describePicture(texts);
    return { rows: [picture, ...texts], picture };
  }
  // Which picture a graphics screen shows, told by the texts drawn on it.
  function describePicture(texts) {
    const has = (pattern) => texts.some((row) => pattern.test(row));
    let kind = 'pictureOther';
    // Only the title's opening lines come without any text.
    // (A row holds every text of its line.)
    if (!texts.length) kind = 'pictureLines';
    else if (has(/(^| )KOLVARIN( |$)/)) kind = 'pictureTitle';
    else if (has(/RUNS n =/)) kind = 'pictureRuns';
    else if (has(/Durchschnittliche Anzahl der RUNS|Average number of RUNS/)) kind = 'pictureLaw';
    else if (has(/(^| )(geworfen|thrown)( |$)/)) kind = 'picturePoker';
    else if (has(/(^| )(Woche:|Week:)( |$)/)) kind = 'pictureYear';
    return t(kind);
  }
  function updateScreenText() {
    screenTextTimer = 0;
    const text = module && module.kolvarinScreenText ? module.kolvarinScreenText() : null;
    if (text === null) return;
    const { rows, picture } = readScreen(text);
    const rowElements = (list) => list.filter((row) => row).map((row) => {
      const element = document.createElement('p');
      element.textContent = row;
      return element;
    });
    const changed = rows.filter((row, i) => row !== readRows[i]);
    readRows = rows;
    $('screen-text').replaceChildren(...rowElements(rows));
    $('canvas').setAttribute('aria-label', picture ? picture : t('screenLabel'));
    if (changed.some((row) => row)) $('screen-news').replaceChildren(...rowElements(changed));
    showRecordsRead();
  }

  // --- The cursor: an element over the canvas whose picture blinks ---
  // The blink is the element's background: a two-frame animated GIF of one
  // pixel, the cursor's colour and then nothing, each for half the period,
  // for ever. The browser steps an image's animation only when its next frame
  // is due, four frames a second; an animation of the element's style keeps
  // the compositor making frames sixty times a second.
  let cursorImage = { key: '', url: '' };
  let cursorRestarts = 0;
  function blinkingGif(rgb, blinkMs, restart) {
    const centiseconds = Math.max(2, Math.round(blinkMs / 10));
    const frame = (index) => [
      0x21, 0xf9, 4, 0x09, centiseconds & 255, centiseconds >> 8, 1, 0,  // restore, index 1 transparent
      0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0,  // the image: 1 x 1 at 0, 0
      2, 2, 0x44 | (index << 3), 0x01, 0,  // LZW: clear, the index, end
    ];
    // A comment that differs makes a new image, whose animation starts at
    // its first frame: the same picture again would go on in its old phase.
    const comment = [...String(restart)].map((c) => c.charCodeAt(0));
    const bytes = [
      ...'GIF89a'.split('').map((c) => c.charCodeAt(0)), 1, 0, 1, 0, 0x80, 0, 0, ...rgb, 0, 0, 0,
      0x21, 0xff, 11, ...'NETSCAPE2.0'.split('').map((c) => c.charCodeAt(0)), 3, 1, 0, 0, 0,  // loop for ever
      0x21, 0xfe, comment.length, ...comment, 0,
      ...frame(0), ...frame(1), 0x3b,
    ];
    return 'data:image/gif;base64,' + btoa(String.fromCharCode(...bytes));
  }
  function showCursor(cursor, blinking) {
    const element = $('cursor');
    if (!cursor) {
      element.hidden = true;
      return;
    }
    const style = element.style;
    style.left = (100 * cursor.x) / cursor.frameWidth + '%';
    style.top = (100 * cursor.y) / cursor.frameHeight + '%';
    style.width = (100 * cursor.w) / cursor.frameWidth + '%';
    style.height = (100 * cursor.h) / cursor.frameHeight + '%';
    element.hidden = false;
    if (!blinking) {
      style.backgroundImage = 'none';
      style.backgroundColor = cursor.colour;
      cursorImage = { key: '', url: '' };
      return;
    }
    // A cursor that moved shows at once, so that typing is seen without
    // waiting for the next blink.
    const key = cursor.colour + ' ' + cursor.blinkMs;
    if (key !== cursorImage.key || cursor.moved) {
      cursorImage = { key, url: blinkingGif(cursor.rgb, cursor.blinkMs, ++cursorRestarts) };
    }
    style.backgroundColor = 'transparent';
    style.backgroundImage = 'url("' + cursorImage.url + '")';
  }

  // --- parksim's demand file: its fault and its users on the page ---
  function demandFileName() {
    return files['ka_lunt.dat'] ? $('file-name').textContent : 'ka_lunt.dat';
  }
  function showDemandLine(text) {
    $('example-file').hidden = !files['ka_lunt.dat'];
    if ($('demand-text').textContent === text && $('demand-line').hidden === !text) return;
    $('demand-text').textContent = text;
    $('demand-line').hidden = !text;
    $('example-file').hidden = !files['ka_lunt.dat'];
    fit();
  }
  // The program says what is wrong with the file on standard error, naming
  // it as it reads it (ka_lunt.dat in its directory): the page names the
  // file chosen.
  function showDemandFault() {
    if (program !== 'parksim' || !state.exitCode) return;
    const line = state.stderr.split('\n').find((l) => l.startsWith('ka_lunt.dat'));
    if (!line) return;
    const detail = demandFileName() + line.slice('ka_lunt.dat'.length).replace(/ \(in [^)]*\)$/, '');
    showDemandLine(t('demandFault').replace('%s', detail));
  }
  function showRecordsRead() {
    if (program !== 'parksim' || !module || !module.kolvarinRecordsRead) return;
    const count = module.kolvarinRecordsRead();
    if (count < 0) return;
    showDemandLine(t(count === 1 ? 'userRead' : 'usersRead').replace('%s', demandFileName())
      .replace('%n', String(count)));
  }
  if (program === 'parksim') {
    button('example-file', () => {
      files = {};
      $('file-name').textContent = t('exampleFile');
      notice('');
      start(false);
    });
  }

  // --- Offline: the service worker keeps this program once it is opened ---
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js')
      .then(() => navigator.serviceWorker.ready)
      .then((registration) => registration.active &&
        registration.active.postMessage({ keep: program }))
      .catch(() => {});
  }

  // The start as the page's address asks: a lesson of the link, else the
  // script of the URL.
  function startAsLoaded() {
    if (location.hash.startsWith(LESSON_PREFIX)) {
      lessonOfLink(location.hash.slice(LESSON_PREFIX.length)).then((lesson) => start(false, lesson),
        (error) => {
          notice(t('badLink') + ' ' + error.message);
          $('restart').hidden = false;
        });
    } else {
      start(true);
    }
  }
  showLanguage();
  fit();
  startAsLoaded();
})();
