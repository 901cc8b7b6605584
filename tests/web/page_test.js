// The program pages as a person uses them: the real keyboard after the
// script, the keys the browser must not take, the touch keys, the screen's
// fit, "Bild speichern" in 4:3, the printed list, another demand file, a new start
// and the close of the tab.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { prerequisites, runNative, runPage, firstPixelDifference } = require('./support.js');
const { serve } = require('./server.js');
const { launch } = require('./browser.js');

const env = prerequisites();
const demandFile = fs.readFileSync(path.join(env.source, 'park', 'ka_lunt.dat'));

let server, url, browser;
test.before(async () => {
  ({ server, url } = await serve(env.site));
  browser = await launch();
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

async function open(program, query, { viewport = { width: 1280, height: 900 }, before } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.pageErrors = errors;
  if (before) await before(page);
  await page.goto(`${url}${program}.html${query ? '?' + query : ''}`);
  await page.waitForFunction('window.kolvarin && window.kolvarin.ready', { timeout: 10000 });
  return page;
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const snapshotCount = (page, n) =>
  page.waitForFunction((k) => window.kolvarin.snapshots.length >= k, { timeout: 20000 }, n);
const exited = (page) =>
  page.waitForFunction('window.kolvarin.exitCode !== null', { timeout: 30000 });
async function finalState(page) {
  return page.evaluate(() => ({
    exitCode: kolvarin.exitCode,
    stderr: kolvarin.stderr,
    texts: kolvarin.snapshots.map((s) => s.text),
    restartShown: !document.getElementById('restart').hidden,
  }));
}

test('the real keyboard takes over when the script is used up', async () => {
  // {snap} marks the moment the script is used up: from then on the page's
  // keys go to the program, here into a number field with a typing error.
  const page = await open('randtest', 'clock=00:00:00.00&snap-at-exit=1&keys=' +
    encodeURIComponent('{wait 6000}{snap}'));
  await snapshotCount(page, 1);
  for (const key of ['x', 'r', 'a', '1', '2', 'Backspace', '0', '0', '0', 'Enter']) {
    await page.keyboard.press(key);
  }
  await page.waitForFunction(() => kolvarin.frame && kolvarin.frame.width === 640);
  await new Promise((resolve) => setTimeout(resolve, 500));
  await page.keyboard.down('Control');
  await page.keyboard.press('Pause');
  await page.keyboard.up('Control');
  await exited(page);
  const got = await finalState(page);
  await page.close();
  const native = runNative(env, {
    program: 'randtest', keys: '{wait 6000}{snap}xra12{BS}000{Enter}{Break}',
  });
  assert.equal(got.exitCode, 255);
  assert.equal(got.exitCode, native.code);
  assert.equal(got.stderr, native.stderr);
  assert.deepEqual(got.texts, native.snapshots.map((s) => s.text));
});

test('keys the program reads are kept from the browser, its own keys are not', async () => {
  const page = await open('parksim', 'keys=' + encodeURIComponent('{snap}'));
  await snapshotCount(page, 1);
  await page.evaluate(() => {
    window.prevented = {};
    window.addEventListener('keydown', (e) => { window.prevented[e.key] = e.defaultPrevented; });
  });
  const kept = ['Tab', 'Backspace', 'ArrowUp', 'ArrowLeft', 'PageDown', 'Home',
    'Escape', 'Space'];
  // The programs read no function key: reload, find, help stay the browser's.
  const browsers = ['F1', 'F3', 'F5', 'F10', 'F11', 'F12'];
  for (const key of [...kept, ...browsers]) await page.keyboard.press(key);
  const prevented = await page.evaluate(() => window.prevented);
  for (const key of kept) assert.equal(prevented[key === 'Space' ? ' ' : key], true, key);
  for (const key of browsers) assert.equal(prevented[key], false, `${key} stays the browser's`);
  await page.close();
});

test('touch keys: shown only on a touch device, and they type', async () => {
  const desktop = await open('randtest', '');
  assert.equal(await desktop.$eval('#touch-keys', (e) => e.hidden), true);
  await desktop.close();

  const page = await open('randtest', 'clock=00:00:00.00&snap-at-exit=1&keys=' +
    encodeURIComponent('{wait 6000}{snap}'), {
    viewport: { width: 1024, height: 768, hasTouch: true, isMobile: true },
  });
  assert.equal(await page.$eval('#touch-keys', (e) => e.hidden), false);
  await snapshotCount(page, 1);
  // The key row shows the current screen's keys: a key once its screen is drawn.
  const tap = async (key) => {
    await page.waitForSelector(`#touch-keys [data-key="${key}"]`, { timeout: 10000 });
    await page.tap(`#touch-keys [data-key="${key}"]`);
  };
  await tap('Enter');
  // Letters come from the device's own keyboard, raised by the keyboard key.
  await page.tap('#keyboard');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
  await page.keyboard.sendCharacter('r');
  await page.keyboard.sendCharacter('a');
  await tap('1');
  await tap('0');
  await tap('Enter');
  await page.waitForFunction(() => kolvarin.frame && kolvarin.frame.width === 640);
  await page.keyboard.sendCharacter('m');
  await page.keyboard.sendCharacter('q');
  await tap('ArrowDown');
  await tap('ArrowDown');
  await tap('ArrowUp');
  await tap('ArrowDown');
  await tap('Enter');
  await exited(page);
  const got = await finalState(page);
  await page.close();
  const native = runNative(env, {
    program: 'randtest', keys: '{wait 6000}{snap}{Enter}ra10{Enter}mq{Down}{Down}{Up}{Down}{Enter}',
  });
  assert.equal(got.exitCode, 0);
  assert.deepEqual(got.texts, native.snapshots.map((s) => s.text));
});

test('the screen fills the largest 4:3 area, the same for text and graphics, sharp at every size', async () => {
  const viewports = [
    { width: 1366, height: 768 },
    { width: 1920, height: 1080 },
    { width: 1920, height: 1080, deviceScaleFactor: 1.5 },
    { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    { width: 1200, height: 900 },  // 4:3, but the bar takes its part of the height
  ];
  for (const viewport of viewports) {
    const label = `${viewport.width} x ${viewport.height} at ${viewport.deviceScaleFactor || 1}`;
    const screens = {};
    // randtest's title is a graphics screen, its menu after it a text screen:
    // one page, so that the bar around the stage stays the same.
    const page = await open('randtest', 'keys=' + encodeURIComponent('{wait 3000} '), { viewport });
    for (const frame of [[640, 480], [720, 400]]) {
      await page.waitForFunction((w) => kolvarin.fit !== null && kolvarin.frame.width === w &&
        document.getElementById('canvas').width % w === 0, { timeout: 10000 }, frame[0]);
      const got = await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const screen = document.getElementById('screen').getBoundingClientRect();
        const stage = document.getElementById('stage').getBoundingClientRect();
        return { x: screen.x - stage.x, y: screen.y - stage.y, w: screen.width, h: screen.height,
          stageW: stage.width, stageH: stage.height, ratio: window.devicePixelRatio,
          canvas: [canvas.width, canvas.height], frame: [kolvarin.frame.width, kolvarin.frame.height],
          rendering: getComputedStyle(canvas).imageRendering };
      });
      const what = `${label}, ${frame.join(' x ')}`;
      assert.deepEqual(got.frame, frame, what);
      // 4:3 to a device pixel, centred, within the stage and filling it to at
      // least 95 % of the dimension that limits it.
      const ratio = got.ratio;
      assert.ok(Math.abs(got.w * 3 - got.h * 4) * ratio <= 4, `${what}: ${got.w} x ${got.h} is not 4:3`);
      assert.ok(got.w <= got.stageW + 0.01 && got.h <= got.stageH + 0.01, what);
      assert.ok(Math.max(got.w / got.stageW, got.h / got.stageH) >= 0.95,
        `${what}: ${got.w} x ${got.h} in ${got.stageW} x ${got.stageH}`);
      assert.ok(Math.abs(got.x - (got.stageW - got.w) / 2) <= 1, what);
      assert.ok(Math.abs(got.y - (got.stageH - got.h) / 2) <= 1, what);
      // The canvas holds the frame at the largest whole-number scale within
      // the screen's device pixels (at least once); the rest is smooth.
      const device = [Math.round(got.w * ratio), Math.round(got.h * ratio)];
      for (const axis of [0, 1]) {
        const scale = got.canvas[axis] / frame[axis];
        assert.ok(Number.isInteger(scale) && scale >= 1, `${what}: canvas ${got.canvas}`);
        if (device[axis] >= frame[axis]) {
          assert.ok(got.canvas[axis] <= device[axis] && got.canvas[axis] + frame[axis] > device[axis],
            `${what}: canvas ${got.canvas} for a screen of ${device} device pixels`);
        }
      }
      assert.equal(got.rendering, 'auto', what);
      screens[frame[0] === 720 ? 'text' : 'graphics'] = [got.x, got.y, got.w, got.h];
    }
    assert.deepEqual(page.pageErrors, [], label);
    await page.close();
    assert.deepEqual(screens.text, screens.graphics, `${label}: text and graphics differ`);
    if (viewport.width === 1920 && !viewport.deviceScaleFactor) {
      assert.ok(screens.text[3] >= 0.95 * 1080, `${label}: the screen is ${screens.text[3]} high`);
    }
  }
});

// The PNG offered for download, decoded by the page into colour values.
async function savedPicture(page, trigger) {
  await page.evaluate(() => {
    window.saved = new Promise((resolve) => {
      const click = HTMLAnchorElement.prototype.click;
      HTMLAnchorElement.prototype.click = function () {
        HTMLAnchorElement.prototype.click = click;
        const name = this.download;
        fetch(this.href).then((r) => r.blob()).then(createImageBitmap).then((bitmap) => {
          const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
          const context = canvas.getContext('2d');
          context.drawImage(bitmap, 0, 0);
          const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
          resolve({ name, width: bitmap.width, height: bitmap.height, rgba: Array.from(data) });
        });
      };
    });
  });
  await trigger();
  return page.evaluate(() => window.saved);
}

test('"Bild speichern" and Ctrl+F5 save the screen in 4:3 at the frame\'s width, whatever the window', async () => {
  const press = async (page) => {
    await page.keyboard.down('Control');
    await page.keyboard.press('F5');
    await page.keyboard.up('Control');
  };
  // The title in graphics; parksim's menu, a text screen with the cursor
  // blinking, which the picture leaves out.
  // [program, script, how, the window, the saved size]: the title in VGA and
  // EGA graphics; parksim's menu, a text screen with the cursor blinking,
  // which the picture leaves out.
  const large = { width: 1920, height: 1080 };
  for (const [program, keys, label, trigger, viewport, size, graphics] of [
    ['randtest', '{wait 6000}{snap}', 'button', (page) => page.click('#save-picture'), large, [640, 480]],
    ['randtest', '{wait 6000}{snap}', 'button', (page) => page.click('#save-picture'), large, [640, 480], 'ega'],
    ['parksim', '{snap}', 'button', (page) => page.click('#save-picture'), large, [720, 540]],
    ['parksim', '{snap}', 'Ctrl+F5', press, { width: 800, height: 600 }, [720, 540]],
  ]) {
    const expected = runNative(env, { program, keys: keys + '{Esc}', snapAtExit: false, graphics,
      files: { 'ka_lunt.dat': demandFile } }).snapshots[0];
    const page = await open(program, 'clock=00:00:00.00' + (graphics ? '&graphics=' + graphics : '') +
      '&keys=' + encodeURIComponent(keys), { viewport });
    await snapshotCount(page, 1);
    const picture = await savedPicture(page, () => trigger(page));
    await page.close();
    const what = `${program}${graphics ? ' ' + graphics : ''}, ${label}`;
    assert.match(picture.name, /^kolvarin-\d{3}\.png$/, what);
    assert.deepEqual([picture.width, picture.height], size, what);
    // Each row is the snapshot's row whose span holds the row's centre, its
    // colours exactly the snapshot's.
    let differences = 0;
    for (let y = 0; y < picture.height; ++y) {
      const from = Math.floor((2 * y + 1) * expected.height / (2 * picture.height));
      for (let x = 0; x < picture.width; ++x) {
        const [r, g, b] = expected.palette[expected.pixels[from * expected.width + x]];
        const o = 4 * (y * picture.width + x);
        if (picture.rgba[o] !== r || picture.rgba[o + 1] !== g || picture.rgba[o + 2] !== b) ++differences;
      }
    }
    assert.equal(differences, 0, `${what}: pixels that differ from the snapshot in 4:3`);
  }
});

test('the text cursor is an element over its cell, in its colour, blinking by an animated image', async () => {
  const page = await open('parksim', 'keys=' + encodeURIComponent('{snap}'));
  await snapshotCount(page, 1);
  const { text } = await page.evaluate(() => kolvarin.snapshots[0]);
  const [, x, y, start, end] = text.match(/^cursor (\d+) (\d+) shape (\d+) (\d+)$/m).map(Number);
  const got = await page.evaluate(async () => {
    const cursor = document.getElementById('cursor');
    const screen = document.getElementById('screen').getBoundingClientRect();
    const box = cursor.getBoundingClientRect();
    const style = getComputedStyle(cursor);
    // The picture the browser shows, decoded frame by frame.
    const url = style.backgroundImage.match(/^url\("(.*)"\)$/)[1];
    const decoder = new ImageDecoder({ data: (await fetch(url)).body, type: 'image/gif' });
    await decoder.tracks.ready;
    await decoder.completed;
    const frames = [];
    for (let i = 0; i < decoder.tracks.selectedTrack.frameCount; ++i) {
      const { image } = await decoder.decode({ frameIndex: i });
      const canvas = new OffscreenCanvas(image.displayWidth, image.displayHeight);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      frames.push({ ms: image.duration / 1000, size: [image.displayWidth, image.displayHeight],
        rgba: [...context.getImageData(0, 0, 1, 1).data] });
      image.close();
    }
    return { hidden: cursor.hidden, colour: style.backgroundColor, size: style.backgroundSize,
      repeat: style.backgroundRepeat, forEver: decoder.tracks.selectedTrack.repetitionCount === Infinity, frames,
      animations: cursor.getAnimations().length,
      left: (box.x - screen.x) / screen.width, top: (box.y - screen.y) / screen.height,
      width: box.width / screen.width, height: box.height / screen.height };
  });
  await page.close();
  assert.equal(got.hidden, false);
  const near = (a, b, what) => assert.ok(Math.abs(a - b) < 0.002, `${what}: ${a} against ${b}`);
  near(got.left, ((x - 1) * 9) / 720, 'left');
  near(got.top, ((y - 1) * 16 + start) / 400, 'top');
  near(got.width, 9 / 720, 'width');
  near(got.height, (end - start + 1) / 400, 'height');
  // On a quarter second in the cell's colour (light grey here), off a quarter,
  // for ever, over the whole box; nothing else of the element animated.
  assert.equal(got.colour, 'rgba(0, 0, 0, 0)');
  assert.equal(got.size, '100% 100%');
  assert.equal(got.repeat, 'no-repeat');
  assert.equal(got.forEver, true, "the animation repeats for ever");
  assert.deepEqual(got.frames, [
    { ms: 250, size: [1, 1], rgba: [170, 170, 170, 255] },
    { ms: 250, size: [1, 1], rgba: [0, 0, 0, 0] },
  ]);
  assert.equal(got.animations, 0, 'no animation of the element\'s style, which would tick every frame');
});

test('parksim\'s "D": the list as a print job, in the print dialog and as a download', async () => {
  const native = runNative(env, { program: 'parksim', keys: 'D', files: { 'ka_lunt.dat': demandFile },
    nativeArgs: ['--printer=-'] });
  assert.equal(native.code, 0);
  const page = await open('parksim', 'clock=00:00:00.00&keys=D', {
    before: (p) => p.evaluateOnNewDocument(() => {
      window.printed = [];
      window.print = () => window.printed.push(document.getElementById('print-list').textContent);
    }),
  });
  await exited(page);
  await page.waitForFunction(() => window.printed.length > 0);
  const got = await page.evaluate(async () => {
    const link = document.getElementById('list-download');
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    return { jobs: kolvarin.printJobs, printed: window.printed, exitCode: kolvarin.exitCode,
      download: link.getAttribute('download'), shown: !link.hidden, bytes: Array.from(bytes) };
  });
  await page.close();
  assert.equal(got.exitCode, 0);
  assert.equal(got.jobs.length, 1);
  assert.deepEqual(Buffer.from(got.bytes), native.stdout, 'the download holds the job\'s bytes');
  assert.equal(got.download, 'parksim-liste.txt');
  assert.ok(got.shown);
  // The job as Unicode: ASCII as it is, each CP437 letter one character.
  const text = got.jobs[0];
  assert.equal([...text].length, native.stdout.length);
  [...text].forEach((ch, i) => {
    if (native.stdout[i] < 128) assert.equal(ch.charCodeAt(0), native.stdout[i]);
  });
  assert.ok(text.includes('\r\n'));
  assert.deepEqual(got.printed, [text.replace(/\r\n/g, '\n')]);
});

test('another demand file: the program starts anew with it; a bad one gives its runtime error', async () => {
  const other = Buffer.from('40 40 40 40 40 40 3\r\n20 0 20 0 20 0 2\r\n');
  const bad = Buffer.from('40 40 x 40 40 40 3\r\n');
  const page = await open('parksim', 'clock=00:00:00.00&snap-at-exit=1&keys=x');
  await exited(page);
  const consoleErrors = [];
  page.on('console', (message) => { if (message.type() === 'error') consoleErrors.push(message.text()); });
  const input = await page.$('#file-input');
  for (const [name, bytes, keys] of [['bad.dat', bad, null], ['other.dat', other, 'S']]) {
    const file = path.join(fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'kolvarin-')), name);
    fs.writeFileSync(file, bytes);
    await input.uploadFile(file);
    await page.waitForFunction((n) => document.getElementById('file-name').textContent === n, {}, name);
    await page.waitForFunction('window.kolvarin.ready');
    if (keys) await page.keyboard.press(keys);
    await exited(page);
    const got = await finalState(page);
    const native = runNative(env, { program: 'parksim', keys: keys || '', files: { 'ka_lunt.dat': bytes } });
    assert.equal(got.exitCode, native.code, name);
    assert.equal(got.stderr, native.stderr, name);
    assert.deepEqual(got.texts, native.snapshots.map((s) => s.text), name);
    assert.ok(got.restartShown, name);
    fs.rmSync(path.dirname(file), { recursive: true });
  }
  assert.ok(consoleErrors.some((line) => line.startsWith('Runtime error 106 at ')), consoleErrors.join('\n'));
  await page.close();
});

test('"Neu starten" after the end starts the program again without the script', async () => {
  const page = await open('parksim', 'clock=00:00:00.00&snap-at-exit=1&keys=' + encodeURIComponent('{snap}x'));
  await exited(page);
  assert.equal((await finalState(page)).restartShown, true);
  assert.match(await page.title(), /beendet/);
  await page.click('#restart');
  await page.waitForFunction('window.kolvarin.ready && window.kolvarin.exitCode === null');
  const running = await finalState(page);
  assert.equal(running.restartShown, false);
  assert.deepEqual(running.texts, []);
  assert.doesNotMatch(await page.title(), /beendet/);
  await page.keyboard.press('S');
  await exited(page);
  const got = await finalState(page);
  const native = runNative(env, { program: 'parksim', keys: 'S', files: { 'ka_lunt.dat': demandFile } });
  assert.equal(got.exitCode, 0);
  assert.deepEqual(got.texts, native.snapshots.map((s) => s.text));
  assert.deepEqual(page.pageErrors, []);
  await page.close();
});

test('closing the tab is the close button: the program ends with 255', async () => {
  const page = await open('parksim', 'keys=' + encodeURIComponent('{snap}'));
  await snapshotCount(page, 1);
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')));
  await exited(page);
  assert.equal((await finalState(page)).exitCode, 255);
  await page.close();
});

test('a key typed ahead costs no CPU during the delays, and Ctrl+Pause still ends them with 255', async () => {
  // parksim's year animation one step at a time: the first key typed ends the
  // stepping, so that the levels go on with delays of 1.2 s that read no key;
  // the second waits in the queue through all of them.
  const page = await open('parksim', 'keys=' + encodeURIComponent('1{snap}'));
  await snapshotCount(page, 1);
  await page.keyboard.press('x');
  await page.keyboard.press('y');
  await sleep(500);
  // The page's main thread, where the program runs: busy seconds per second.
  const busy = async () => (await page.metrics()).TaskDuration;
  const before = await busy();
  const start = Date.now();
  await sleep(2000);
  const share = (await busy() - before) / ((Date.now() - start) / 1000);
  assert.ok(share < 0.02, `the page was busy ${(share * 100).toFixed(1)} % of the time`);
  await page.keyboard.down('Control');
  await page.keyboard.press('Pause');
  await page.keyboard.up('Control');
  await exited(page);
  const got = await finalState(page);
  assert.equal(got.exitCode, 255);
  assert.match(got.stderr, /\^C/);
  assert.deepEqual(page.pageErrors, []);
  await page.close();
});

test('after the first visit the site works offline; it also runs from file://', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(url);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  // The launch page keeps the programs only when asked.
  await page.click('#offline-all');
  await page.waitForFunction(() => /verfügbar/.test(document.getElementById('offline-status').textContent),
    { timeout: 30000 });
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.start_url, './');
  assert.ok(manifest.icons.length > 0);
  await page.setOfflineMode(true);
  for (const program of ['randtest', 'randmono', 'parksim']) {
    await page.goto(`${url}${program}.html?keys=${encodeURIComponent('{snap}{Break}')}`);
    await page.waitForFunction('window.kolvarin && window.kolvarin.exitCode !== null', { timeout: 10000 });
    assert.equal(await page.evaluate(() => kolvarin.snapshots.length), 1, `${program} offline`);
  }
  await page.goto(url);
  assert.equal(await page.$$eval('a.program', (links) => links.length), 3);
  assert.ok(await page.$$eval('a.program img', (images) => images.every((i) => i.complete && i.naturalWidth > 0)));
  await context.close();

  const local = await browser.newPage();
  await local.goto(`file://${path.resolve(env.site)}/parksim.html?keys=${encodeURIComponent('{snap}S')}`);
  await exited(local);
  const got = await finalState(local);
  assert.equal(got.exitCode, 0);
  assert.match(got.texts[0], /Auswahl:/);
  await local.close();
});

test('options in the URL that the program refuses: its message and exit code, as natively', async () => {
  // [the run's options, the URL's query]
  const cases = [
    [{ keys: '', graphics: 'cga' }, 'graphics=cga'],
    [{ keys: '{wait', clock: null }, 'keys=' + encodeURIComponent('{wait')],
    [{ keys: '', clock: '25:00:00.00' }, 'clock=25:00:00.00'],
  ];
  for (const [run, query] of cases) {
    const native = runNative(env, { program: 'randtest', snapAtExit: false, ...run });
    assert.equal(native.code, 64, query);
    const page = await browser.newPage();
    await page.goto(`${url}randtest.html?${query}`);
    await exited(page);
    const got = await finalState(page);
    await page.close();
    assert.equal(got.exitCode, 64, query);
    assert.equal(got.stderr, native.stderr, query);
  }
});
