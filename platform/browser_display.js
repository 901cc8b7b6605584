// The page's side of the browser display (linked with --js-library): paints
// frames on the page's canvas, keeps the key events until the program takes
// them, suspends the program in its one wait and plays the bell.
//
// The page hands the module its hooks as Module.kolvarinPage:
//   canvas                    the <canvas> the screen is drawn on
//   title(text)               the program's title, and whether it has ended
//   frame(width, height)      after every frame painted, with the frame's size
//   snapshot(snap)            { text, width, height, pixels }
//   printJob(bytes, text)     a print job: its bytes and the same as Unicode text
//   fullScreen(), savePicture()
//   status(text)              a short word beside the picture ("Liste an den Drucker gesendet")
//   table(t)                  a published table: { name, bytes (its CSV file), csv (the
//                             same as text, a byte-order mark kept), columns, rows }
//   tablesWithdrawn()         the current screen's tables are gone (the screen was left)
//   copy(text)                Ctrl+C: the screen as text, for the clipboard
//   ended(), closed()         the program has ended (its last screen stays), the display is gone
//   cursor(c, blinking)       the text cursor in frame pixels { x, y, w, h, colour, rgb,
//                             frameWidth, frameHeight, blinkMs, moved } (rgb: the colour as
//                             [r, g, b]), or null when there is none; the page
//                             shows it over the canvas and blinks it itself
// and calls Module.kolvarinStart(args, files), Module.kolvarinKey(key, code,
// mods), Module.kolvarinFit(width, height), Module.kolvarinPicture(),
// Module.kolvarinScreenText(), Module.kolvarinRecordsRead(),
// Module.kolvarinClose() and Module.kolvarinAbandon().
//
// The canvas holds the frame scaled by the platform's whole-number pre-scale;
// the page sizes it to the screen's rectangle in device pixels, smoothly.

mergeInto(LibraryManager.library, {
  $KolvarinDisplay__deps: ['$Asyncify', '$FS'],
  $KolvarinDisplay__postset: 'KolvarinDisplay.install();',
  $KolvarinDisplay: {
    keys: [],          // key events not yet taken: { key, code, mods }
    closed: false,     // the page is going away
    abandoned: false,  // a new start replaced this program: it is never woken again
    wake: null,        // ends the current wait early (a key or the close)
    timer: 0,
    image: null,       // the ImageData the frames are converted into, at the frame's size
    frameCanvas: null, // the same on a canvas of its own, to draw it scaled from
    context: null,
    audio: null,
    title: '',
    // What the platform says when the display opens: the cell, the blink and the bell.
    cell: { w: 9, h: 16 },
    blinkMs: 0,
    bell: { hz: 0, ms: 0 },
    savedRows: null,   // the frame row of each row of a saved picture
    area: null,        // the page's area for the screen, device pixels: { w, h }
    fit: null,         // the platform's fit of the frame into it
    finished: false,   // the program has ended: the module is asked nothing more
    ended: false,      // the program has ended: its last frame stays, without the cursor
    lastLesson: '',
    lastSnapshot: null,
    lastScreenText: null,
    lastRecordsRead: -1,

    page: function() {
      return Module['kolvarinPage'] || {};
    },
    hook: function(name) {
      var page = KolvarinDisplay.page();
      if (typeof page[name] == 'function') {
        page[name].apply(page, Array.prototype.slice.call(arguments, 1));
      }
    },

    install: function() {
      Module['kolvarinStart'] = KolvarinDisplay.start;
      Module['kolvarinKey'] = KolvarinDisplay.key;
      // The page's area for the screen changed (device pixels): the screen's
      // rectangle in it, { x, y, w, h, preScaleX, preScaleY }.
      Module['kolvarinFit'] = function(width, height) {
        KolvarinDisplay.area = { w: width | 0, h: height | 0 };
        return KolvarinDisplay.refit();
      };
      // The last frame as a saved picture shows it (4:3, without the cursor;
      // ImageData), or null.
      Module['kolvarinPicture'] = KolvarinDisplay.picture;
      // The recording so far (text), a snapshot of the current screen and
      // whether a lesson is being replayed. After the program has ended the
      // module answers no more: the last answers stay.
      Module['kolvarinLesson'] = function() {
        var K = KolvarinDisplay;
        if (!K.finished) {
          try {
            K.lastLesson = UTF8ToString(Module['_kolvarin_browser_lesson']());
          } catch (e) {
            K.finished = true;
          }
        }
        return K.lastLesson;
      };
      Module['kolvarinSnapshot'] = function() {
        var K = KolvarinDisplay;
        if (!K.finished) {
          try {
            Module['_kolvarin_browser_take_snapshot']();
          } catch (e) {
            K.finished = true;
          }
        }
        return K.lastSnapshot;
      };
      // The current screen as a snapshot's text holds it (the picture left
      // out), and how many records the program read from its input file (-1
      // until it says); after the end the last answers stay.
      Module['kolvarinScreenText'] = function() {
        var K = KolvarinDisplay;
        if (!K.finished) {
          try {
            K.lastScreenText = UTF8ToString(Module['_kolvarin_browser_screen_text']());
          } catch (e) {
            K.finished = true;
          }
        }
        return K.lastScreenText;
      };
      Module['kolvarinRecordsRead'] = function() {
        var K = KolvarinDisplay;
        if (!K.finished) {
          try {
            K.lastRecordsRead = Module['_kolvarin_browser_records_read']();
          } catch (e) {
            K.finished = true;
          }
        }
        return K.lastRecordsRead;
      };
      // The keys the current screen offers ({ anyKey, keys: [{ keys, word,
      // area: [x, y, w, h] in frame pixels }] }); null once the program has ended.
      Module['kolvarinScreenKeys'] = function() {
        var K = KolvarinDisplay;
        if (K.finished || K.ended) return null;
        try {
          return JSON.parse(UTF8ToString(Module['_kolvarin_browser_screen_keys']()));
        } catch (e) {
          K.finished = true;
          return null;
        }
      };
      Module['kolvarinReplaying'] = function() {
        var K = KolvarinDisplay;
        if (K.finished) return false;
        try {
          return Module['_kolvarin_browser_replaying']() !== 0;
        } catch (e) {
          K.finished = true;
          return false;
        }
      };
      Module['kolvarinClose'] = function() {
        KolvarinDisplay.closed = true;
        if (KolvarinDisplay.wake) KolvarinDisplay.wake();
      };
      Module['kolvarinAbandon'] = function() {
        KolvarinDisplay.abandoned = true;
        KolvarinDisplay.hook('cursor', null, false);
        KolvarinDisplay.wake = null;
        clearTimeout(KolvarinDisplay.timer);
        Module['kolvarinPage'] = null;
      };
    },

    // Runs main with the arguments after writing the files ({ name: bytes })
    // into the working directory. A main that waited returns only later: its
    // exit code then ends the runtime as a direct return would.
    start: function(args, files) {
      for (var name in files || {}) FS.writeFile(name, files[name]);
      try {
        callMain(args);
      } catch (e) {
        KolvarinDisplay.ignoreExit(e);
      }
      if (Asyncify.currData) {
        Asyncify.whenDone().then(function(code) {
          try {
            exit(code);
          } catch (e) {
            KolvarinDisplay.ignoreExit(e);
          }
        });
      }
    },
    ignoreExit: function(e) {
      if (!(e instanceof ExitStatus) && e !== 'unwind') throw e;
    },

    // A key event from the page: key and code as the KeyboardEvent has them,
    // mods 1 Shift, 2 Ctrl, 4 Alt, 8 AltGr.
    key: function(key, code, mods) {
      if (KolvarinDisplay.abandoned) return;
      KolvarinDisplay.unlockAudio();
      KolvarinDisplay.keys.push({ key: String(key), code: String(code || ''), mods: mods | 0 });
      if (KolvarinDisplay.wake) KolvarinDisplay.wake();
    },

    // Browsers let a page make sound only after a key or a touch: the first
    // key opens the audio.
    unlockAudio: function() {
      if (KolvarinDisplay.audio) return;
      var AudioContext = window.AudioContext || window.webkitAudioContext;
      if (!AudioContext) return;
      try {
        KolvarinDisplay.audio = new AudioContext();
      } catch (e) {
        KolvarinDisplay.audio = null;
      }
    },

    resume: function(wakeUp) {
      try {
        wakeUp();
      } catch (e) {
        KolvarinDisplay.ignoreExit(e);
      }
    },

    // The VGA cursor blinks at about 2 Hz: on a quarter of a second, off a
    // quarter. The page shows it as an element over the canvas that blinks
    // by itself: neither the blink nor a waiting program paints the canvas
    // again.
    cursor: null,
    showCursor: function(cursor, blinking) {
      var K = KolvarinDisplay;
      var old = K.cursor;
      if (cursor) {
        cursor.moved = !old || old.x !== cursor.x || old.y !== cursor.y;
        cursor.blinkMs = K.blinkMs;
        cursor.frameWidth = K.image.width;
        cursor.frameHeight = K.image.height;
      }
      K.cursor = cursor;
      K.hook('cursor', cursor, blinking);
    },

    // The platform's fit of the frame into the page's area; the canvas is
    // sized to the frame at the pre-scale and painted again when that changes.
    refit: function() {
      var K = KolvarinDisplay;
      K.computeFit();
      K.paint();
      return K.fit;
    },
    computeFit: function() {
      var K = KolvarinDisplay;
      if (!K.image || !K.area) return;
      try {
        var at = Module['_kolvarin_browser_fit'](K.image.width, K.image.height, K.area.w, K.area.h) >> 2;
        K.fit = {
          x: HEAP32[at], y: HEAP32[at + 1], w: HEAP32[at + 2], h: HEAP32[at + 3],
          preScaleX: HEAP32[at + 4], preScaleY: HEAP32[at + 5],
        };
      } catch (e) {
        // The module is gone (aborted): the last fit stays.
      }
    },
    // The frame on the canvas, each pixel a block of the pre-scale.
    paint: function() {
      var K = KolvarinDisplay;
      var canvas = K.page().canvas;
      if (!canvas || !K.image) return;
      var sx = K.fit ? K.fit.preScaleX : 1, sy = K.fit ? K.fit.preScaleY : 1;
      var width = K.image.width * sx, height = K.image.height * sy;
      if (canvas.width !== width || canvas.height !== height || !K.context) {
        canvas.width = width;
        canvas.height = height;
        K.context = canvas.getContext('2d', { alpha: false });
      }
      K.context.imageSmoothingEnabled = false;
      K.context.drawImage(K.frameCanvas, 0, 0, width, height);
    },

    // The saved picture: the frame's rows as the platform maps them to 4:3.
    picture: function() {
      var K = KolvarinDisplay;
      if (!K.image || !K.savedRows) return null;
      var width = K.image.width, rows = K.savedRows;
      var picture = new ImageData(width, rows.length);
      var from = new Uint32Array(K.image.data.buffer), to = new Uint32Array(picture.data.buffer);
      for (var y = 0; y < rows.length; ++y) {
        to.set(from.subarray(rows[y] * width, (rows[y] + 1) * width), y * width);
      }
      return picture;
    },
    stopBlinking: function() {
      var K = KolvarinDisplay;
      if (K.cursor) K.hook('cursor', K.cursor, false);
    },
    // An ended program reads no more keys: its last frame stays as it drew
    // it, without the cursor (which would otherwise freeze in whatever phase
    // of its blink it was), and it offers no keys.
    settle: function() {
      var K = KolvarinDisplay;
      K.ended = true;
      K.showCursor(null, false);
      K.paint();
    },

    // A little-endian RGBA word for each of the 16 colours.
    colours: function(palette) {
      var words = new Uint32Array(16);
      for (var i = 0; i < 16; ++i) {
        var r = HEAPU8[palette + 3 * i], g = HEAPU8[palette + 3 * i + 1], b = HEAPU8[palette + 3 * i + 2];
        words[i] = (0xFF000000 | (b << 16) | (g << 8) | r) >>> 0;
      }
      return words;
    },
  },

  kolvarin_browser_open__deps: ['$KolvarinDisplay'],
  kolvarin_browser_open: function(title, cellWidth, cellHeight, blinkMs, bellHz, bellMs) {
    KolvarinDisplay.cell = { w: cellWidth, h: cellHeight };
    KolvarinDisplay.blinkMs = blinkMs;
    KolvarinDisplay.bell = { hz: bellHz, ms: bellMs };
    KolvarinDisplay.title = UTF8ToString(title);
    KolvarinDisplay.hook('title', KolvarinDisplay.title, false);
  },

  kolvarin_browser_present__deps: ['$KolvarinDisplay'],
  kolvarin_browser_present: function(indexes, width, height, palette, cursorCol, cursorRow,
                                     cursorFirstLine, cursorLastLine, cursorColour, savedRows,
                                     savedHeight) {
    var K = KolvarinDisplay;
    if (!K.page().canvas) return;
    var resized = !K.image || K.image.width !== width || K.image.height !== height;
    if (resized) {
      K.frameCanvas = document.createElement('canvas');
      K.frameCanvas.width = width;
      K.frameCanvas.height = height;
      K.image = new ImageData(width, height);
    }
    var colours = K.colours(palette);
    var out = new Uint32Array(K.image.data.buffer);
    var n = width * height;
    for (var i = 0; i < n; ++i) out[i] = colours[HEAPU8[indexes + i] & 15];
    K.frameCanvas.getContext('2d', { alpha: false }).putImageData(K.image, 0, 0);
    K.savedRows = HEAP32.slice(savedRows >> 2, (savedRows >> 2) + savedHeight);

    // The cursor: a block over its scan lines in the colour of its cell,
    // shown by the page over the picture and blinking; the picture itself
    // stays as the frame is (for "Bild speichern").
    var cursor = null;
    if (cursorFirstLine >= 0) {
      var c = colours[cursorColour & 15];
      cursor = {
        x: (cursorCol - 1) * K.cell.w, y: (cursorRow - 1) * K.cell.h + cursorFirstLine, w: K.cell.w,
        h: cursorLastLine - cursorFirstLine + 1,
        colour: 'rgb(' + (c & 255) + ',' + ((c >>> 8) & 255) + ',' + ((c >>> 16) & 255) + ')',
        rgb: [c & 255, (c >>> 8) & 255, (c >>> 16) & 255],
      };
    }
    if (resized) K.computeFit();
    K.paint();
    K.showCursor(K.ended ? null : cursor, true);
    K.hook('frame', width, height);
  },

  // The one wait: until a key or the close arrives or timeoutMs have passed
  // (-1: without limit). 0 only yields, so that the page can paint.
  kolvarin_browser_wait__deps: ['$KolvarinDisplay'],
  kolvarin_browser_wait: function(timeoutMs) {
    Asyncify.handleSleep(function(wakeUp) {
      var K = KolvarinDisplay;
      if (timeoutMs !== 0 && (K.keys.length || K.closed)) {
        wakeUp();
        return;
      }
      var done = false;
      var finish = function() {
        if (done || K.abandoned) return;
        done = true;
        K.wake = null;
        clearTimeout(K.timer);
        K.resume(wakeUp);
      };
      if (timeoutMs !== 0) K.wake = finish;
      if (timeoutMs >= 0) K.timer = setTimeout(finish, timeoutMs);
    });
  },

  kolvarin_browser_pending_keys__deps: ['$KolvarinDisplay'],
  kolvarin_browser_pending_keys: function() {
    return KolvarinDisplay.keys.length;
  },

  kolvarin_browser_next_key__deps: ['$KolvarinDisplay'],
  kolvarin_browser_next_key: function(key, keySize, code, codeSize) {
    var event = KolvarinDisplay.keys.shift();
    if (!event) return -1;
    stringToUTF8(event.key, key, keySize);
    stringToUTF8(event.code, code, codeSize);
    return event.mods;
  },

  kolvarin_browser_close_requested__deps: ['$KolvarinDisplay'],
  kolvarin_browser_close_requested: function() {
    return KolvarinDisplay.closed ? 1 : 0;
  },

  // A short square tone, as the PC's speaker gives it.
  kolvarin_browser_bell__deps: ['$KolvarinDisplay'],
  kolvarin_browser_bell: function() {
    var audio = KolvarinDisplay.audio;
    if (!audio) return;
    if (audio.state === 'suspended') audio.resume();
    var now = audio.currentTime;
    var tone = audio.createOscillator();
    var gain = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = KolvarinDisplay.bell.hz;
    gain.gain.value = 0.08;
    tone.connect(gain);
    gain.connect(audio.destination);
    tone.start(now);
    tone.stop(now + KolvarinDisplay.bell.ms / 1000);
  },

  kolvarin_browser_full_screen__deps: ['$KolvarinDisplay'],
  kolvarin_browser_full_screen: function() {
    KolvarinDisplay.hook('fullScreen');
  },

  kolvarin_browser_save_picture__deps: ['$KolvarinDisplay'],
  kolvarin_browser_save_picture: function() {
    KolvarinDisplay.hook('savePicture');
  },

  kolvarin_browser_snapshot__deps: ['$KolvarinDisplay'],
  kolvarin_browser_snapshot: function(text, textSize, indexes, width, height) {
    KolvarinDisplay.hook('snapshot', {
      text: new TextDecoder().decode(HEAPU8.slice(text, text + textSize)),
      width: width,
      height: height,
      pixels: HEAPU8.slice(indexes, indexes + width * height),
    });
  },

  kolvarin_browser_print__deps: ['$KolvarinDisplay'],
  kolvarin_browser_print: function(bytes, size, text, textSize) {
    KolvarinDisplay.hook('printJob', HEAPU8.slice(bytes, bytes + size),
                         new TextDecoder().decode(HEAPU8.slice(text, text + textSize)));
  },

  kolvarin_browser_current_snapshot__deps: ['$KolvarinDisplay'],
  kolvarin_browser_current_snapshot: function(text, textSize, indexes, width, height) {
    KolvarinDisplay.lastSnapshot = {
      text: new TextDecoder().decode(HEAPU8.slice(text, text + textSize)),
      width: width,
      height: height,
      pixels: HEAPU8.slice(indexes, indexes + width * height),
    };
  },

  kolvarin_browser_table__deps: ['$KolvarinDisplay'],
  kolvarin_browser_table: function(name, csv, csvSize, cells) {
    var bytes = HEAPU8.slice(csv, csv + csvSize);
    var rows = UTF8ToString(cells).split('\x1e').map(function(row) { return row.split('\x1f'); });
    KolvarinDisplay.hook('table', {
      name: UTF8ToString(name),
      bytes: bytes,
      // ignoreBOM: the German file's byte-order mark stays, as U+FEFF.
      csv: new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes),
      columns: rows[0],
      rows: rows.slice(1),
    });
  },

  kolvarin_browser_tables_withdrawn__deps: ['$KolvarinDisplay'],
  kolvarin_browser_tables_withdrawn: function() {
    KolvarinDisplay.hook('tablesWithdrawn');
  },

  kolvarin_browser_ended__deps: ['$KolvarinDisplay'],
  kolvarin_browser_ended: function() {
    KolvarinDisplay.settle();
    KolvarinDisplay.hook('title', KolvarinDisplay.title, true);
    KolvarinDisplay.hook('ended');
  },

  kolvarin_browser_copy__deps: ['$KolvarinDisplay'],
  kolvarin_browser_copy: function(text) {
    KolvarinDisplay.hook('copy', UTF8ToString(text));
  },

  kolvarin_browser_status__deps: ['$KolvarinDisplay'],
  kolvarin_browser_status: function(text) {
    KolvarinDisplay.hook('status', UTF8ToString(text));
  },

  kolvarin_browser_closed__deps: ['$KolvarinDisplay'],
  kolvarin_browser_closed: function() {
    // The module ends with the display: its last recording and screen are
    // kept for the page's questions after the end.
    var K = KolvarinDisplay;
    Module['kolvarinLesson']();
    Module['kolvarinSnapshot']();
    Module['kolvarinScreenText']();
    Module['kolvarinRecordsRead']();
    K.finished = true;
    K.settle();
    KolvarinDisplay.hook('closed');
  },
});
