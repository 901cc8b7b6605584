// Lessons in the browser: a session typed on the page is recorded; its
// lesson() replayed by the native program and through the page's link shows
// the same screens; a damaged link runs nothing.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { prerequisites, firstPixelDifference, tempDir } = require('./support.js');
const { serve } = require('./server.js');
const { launch } = require('./browser.js');

const env = prerequisites();

let server, url, browser, session;
test.before(async () => {
  ({ server, url } = await serve(env.site));
  browser = await launch();
  session = await typeSession();
});
test.after(async () => {
  if (session) await session.page.close();
  if (browser) await browser.close();
  if (server) server.close();
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function open(address) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  page.pageErrors = [];
  page.on('pageerror', (error) => page.pageErrors.push(error.message));
  await page.goto(address);
  return page;
}
const ready = (page) => page.waitForFunction('window.kolvarin && window.kolvarin.ready', { timeout: 10000 });
async function currentScreen(page) {
  const snap = await page.evaluate(() => {
    const s = kolvarin.snapshot();
    return { text: s.text, width: s.width, height: s.height, pixels: Array.from(s.pixels) };
  });
  snap.pixels = Uint8Array.from(snap.pixels);
  return snap;
}
function sameScreen(got, expected, what) {
  assert.equal(got.text, expected.text, `text of ${what}`);
  assert.equal(firstPixelDifference(got, expected), null, `picture of ${what}`);
}

// The native headless replay of a lesson: its last screen.
function replayNatively(program, lesson) {
  const dir = tempDir();
  try {
    const file = path.join(dir, 'lektion.txt');
    fs.writeFileSync(file, lesson);
    const result = spawnSync(path.join(env.bin, program),
      ['--display=headless', `--keys-file=${file}`, '--snap-at-exit', `--snap-dir=${dir}`],
      { cwd: dir, timeout: 60000, stdio: ['ignore', 'pipe', 'pipe'] });
    if (result.error) throw result.error;
    const { readIndexedPng } = require('./png.js');
    return {
      code: result.status, stderr: result.stderr.toString(),
      last: { text: fs.readFileSync(path.join(dir, 'snap-001.txt'), 'utf8'),
        ...readIndexedPng(path.join(dir, 'snap-001.png')) },
    };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// A session typed by a person: the title cut short, a run test, its menu,
// then the poker test's chi-square, with pauses between the keys.
async function typeSession() {
  const page = await open(`${url}randtest.html?clock=00:00:00.00`);
  await ready(page);
  await sleep(2500);
  for (const key of ['x', 'r', 'a', '1', '0', '0', 'Enter', 'PAUSE', 'm', 'q', 'p', '5', '0', 'Enter',
    'PAUSE', 'c']) {
    if (key === 'PAUSE') await sleep(1500);
    else await page.keyboard.press(key);
    await sleep(150);
  }
  await sleep(1500);
  const lesson = await page.evaluate(() => kolvarin.lesson());
  const last = await currentScreen(page);
  return { page, lesson, last };
}


test('the recording is a lesson of the session, and the native replay ends on the same screen', () => {
  const lines = session.lesson.split('\n');
  assert.equal(lines[0], '{# kolvarin lesson 1}');
  assert.ok(lines.includes('{# program randtest}'));
  assert.ok(lines.includes('{# clock 00:00:00.00}'));
  assert.equal(lines.at(-2), '{# end}');
  assert.match(session.lesson, /c\n\{# end\}\n$/, 'the last key typed is its last step');
  const native = replayNatively('randtest', session.lesson);
  assert.equal(native.stderr.includes('bad lesson'), false, native.stderr);
  sameScreen(native.last, session.last, 'the last screen');
  assert.match(session.last.text, /chi/i, 'the session ends on the chi-square screen');
});

test('"Lektion speichern" downloads the recording', async () => {
  const page = session.page;
  await page.evaluate(() => {
    window.downloads = [];
    const create = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      window.downloads.push(blob);
      return create(blob);
    };
  });
  await page.click('#save-lesson');
  const saved = await page.evaluate(async () => ({
    text: await window.downloads.at(-1).text(),
    name: [...document.querySelectorAll('a[download]')].map((a) => a.download),
    lesson: kolvarin.lesson(),
  }));
  assert.equal(saved.text, saved.lesson);
  assert.ok(saved.text.startsWith(session.lesson.slice(0, -'{# end}\n'.length)));
});

test('the link replays the lesson with the same screens, then the keyboard takes over', async () => {
  const link = await session.page.evaluate(() => kolvarin.lessonLink());
  assert.match(link, /^http:\/\/127\.0\.0\.1:\d+\/randtest\.html\?[^#]*#lesson=[A-Za-z0-9_-]+$/);
  assert.ok(link.length < 2000, `a short session gives a short link (${link.length})`);
  const page = await open(link);
  await ready(page);
  assert.equal(await page.evaluate(() => kolvarin.replaying), true, 'replaying at first');
  assert.equal(await page.$eval('#skip-to-end', (b) => b.hidden), false, '"Sofort zum Ende" is offered');
  // A key typed during the replay is kept from the program: the replay
  // still ends on the session's screen.
  await page.keyboard.press('q');
  await sleep(500);
  const started = Date.now();
  await page.click('#skip-to-end');
  await page.waitForFunction('!window.kolvarin.replaying', { timeout: 10000 });
  // The session took more than ten seconds to type; the jump does not wait.
  assert.ok(Date.now() - started < 5000, `at once (${Date.now() - started} ms)`);
  sameScreen(await currentScreen(page), session.last, 'the replay\'s last screen');
  assert.equal(await page.$eval('#skip-to-end', (b) => b.hidden), true);
  // The keyboard is the user's now: "m" leaves the chi-square screen.
  await page.keyboard.press('m');
  await page.waitForFunction((last) => kolvarin.snapshot().text !== last, { timeout: 10000 },
    session.last.text);
  assert.deepEqual(page.pageErrors, []);
  await page.close();
});

test('a lesson file chosen on the page is replayed', async () => {
  const dir = tempDir();
  const file = path.join(dir, 'kolvarin-lektion-001.txt');
  fs.writeFileSync(file, session.lesson);
  const page = await open(`${url}randtest.html?clock=00:00:00.00`);
  await ready(page);
  const input = await page.$('#file-input');
  await input.uploadFile(file);
  await page.waitForFunction('window.kolvarin.replaying', { timeout: 10000 });
  await page.click('#skip-to-end');
  await page.waitForFunction('!window.kolvarin.replaying', { timeout: 20000 });
  sameScreen(await currentScreen(page), session.last, 'the last screen of the chosen lesson');
  fs.rmSync(dir, { recursive: true, force: true });
  await page.close();
});

test('a damaged link shows why and runs nothing', async () => {
  const link = await session.page.evaluate(() => kolvarin.lessonLink());
  const [address, code] = link.split('#lesson=');
  const cases = [
    { what: 'cut off', link: `${address}#lesson=${code.slice(0, Math.floor(code.length / 2))}` },
    { what: 'a character that is no base64', link: `${address}#lesson=${code.slice(0, 10)}*${code.slice(11)}` },
    { what: 'over 64 KB', link: `${address}#lesson=${'A'.repeat(64 * 1024 + 4)}` },
    { what: 'another program\'s lesson', link: link.replace('/randtest.html', '/parksim.html'), exits: true },
  ];
  for (const c of cases) {
    const page = await open(c.link);
    await page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 10000 });
    if (c.exits) await page.waitForFunction('window.kolvarin.exitCode !== null', { timeout: 10000 });
    const seen = await page.evaluate(() => ({
      notice: document.getElementById('notice').textContent,
      ready: kolvarin.ready, exitCode: kolvarin.exitCode, replaying: kolvarin.replaying,
    }));
    await page.close();
    assert.match(seen.notice, /es läuft nichts/, c.what);
    assert.equal(seen.replaying, false, c.what);
    if (c.exits) {
      // The program refuses it before its first screen, with its reason.
      assert.equal(seen.exitCode, 64, c.what);
      assert.match(seen.notice, /randtest/, c.what);
    } else {
      assert.equal(seen.ready, false, `${c.what}: no program started`);
      assert.equal(seen.exitCode, null, c.what);
    }
  }
});
