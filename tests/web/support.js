// What the browser tests share: their prerequisites, the native headless
// run to compare with, and a program page run to its end.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { chromiumPath } = require('./browser.js');
const { readIndexedPng } = require('./png.js');

const SKIP = 77;  // ctest's SKIP_RETURN_CODE

// The site and the native programs, from the environment ctest sets; a
// missing one skips the tests (exit 77) with the reason.
function prerequisites() {
  const site = process.env.KOLVARIN_SITE_DIR;
  const bin = process.env.KOLVARIN_BIN_DIR;
  const source = process.env.KOLVARIN_SOURCE_DIR;
  const missing = [];
  if (!site || !fs.existsSync(path.join(site, 'index.html'))) missing.push(`the site (${site || 'KOLVARIN_SITE_DIR unset'}; tools/dev.sh web --build-only makes it)`);
  if (!bin || !fs.existsSync(path.join(bin, 'randtest'))) missing.push('the native programs (KOLVARIN_BIN_DIR)');
  if (!chromiumPath()) missing.push('Chromium (Debian package chromium)');
  try {
    require.resolve('puppeteer-core');
  } catch {
    missing.push('puppeteer-core (npm ci in tests/web)');
  }
  if (missing.length) {
    console.log(`skipped: no ${missing.join(', no ')}`);
    process.exit(SKIP);
  }
  return { site, bin, source };
}

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'kolvarin-web-test-'));
}

// The options of a run as the native program takes them, and as the page's
// URL parameters.
function nativeArguments(run) {
  const args = ['--display=headless', `--keys=${run.keys}`];
  if (run.clock !== null) args.push(`--clock=${run.clock ?? '00:00:00.00'}`);
  if (run.graphics) args.push(`--graphics=${run.graphics}`);
  if (run.snapAtExit !== false) args.push('--snap-at-exit');
  if (run.snapUpdates) args.push('--snap-updates');
  if (run.lang) args.push(`--lang=${run.lang}`);
  return args;
}
function pageQuery(run) {
  const params = new URLSearchParams();
  params.set('keys', run.keys);
  if (run.clock !== null) params.set('clock', run.clock ?? '00:00:00.00');
  if (run.graphics) params.set('graphics', run.graphics);
  if (run.snapAtExit !== false) params.set('snap-at-exit', '1');
  if (run.snapUpdates) params.set('snap-updates', '1');
  if (run.lang) params.set('lang', run.lang);
  return params.toString();
}

// The native headless run: { code, stdout (bytes), stderr, snapshots, data }.
// Its working directory is a fresh one, in messages the page's own "/".
// files: { name: bytes } put into its working directory first. data: the
// tables --data-dir wrote, in their order, each { name, bytes }.
function runNative(env, run) {
  const dir = tempDir();
  try {
    for (const [name, bytes] of Object.entries(run.files || {})) {
      fs.writeFileSync(path.join(dir, name), bytes);
    }
    const dataDir = path.join(dir, 'data');
    const args = [...nativeArguments(run), `--snap-dir=${dir}`, `--data-dir=${dataDir}`,
      ...(run.nativeArgs || [])];
    const result = spawnSync(path.join(env.bin, run.program), args, {
      cwd: dir, timeout: 60000, stdio: ['ignore', 'pipe', 'pipe'],
    });
    if (result.error) throw result.error;
    const snapshots = [];
    for (let n = 1; ; ++n) {
      const base = path.join(dir, `snap-${String(n).padStart(3, '0')}`);
      if (!fs.existsSync(base + '.txt')) break;
      snapshots.push({ text: fs.readFileSync(base + '.txt', 'utf8'), ...readIndexedPng(base + '.png') });
    }
    const data = (fs.existsSync(dataDir) ? fs.readdirSync(dataDir).sort() : []).map((file) => {
      const match = /^data-\d{3,}-(.+)\.csv$/.exec(file);
      if (!match) throw new Error(`an unexpected file ${file} in the data directory`);
      return { name: match[1], bytes: fs.readFileSync(path.join(dataDir, file)) };
    });
    // Messages that name the working directory name the page's, "/".
    const stderr = result.stderr.toString('utf8').split(dir).join('/');
    return { code: result.status, stdout: result.stdout, stderr, snapshots, data };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Opens the program's page with the run's options and waits for its end:
// { exitCode, stderr, snapshots (pixels as arrays), printJobs }.
async function runPage(browser, url, run, { timeout = 120000, whilePage } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  try {
    await page.goto(`${url}${run.program}.html?${pageQuery(run)}`);
    if (whilePage) await whilePage(page);
    await page.waitForFunction('window.kolvarin && window.kolvarin.exitCode !== null', { timeout });
    const result = await page.evaluate(() => ({
      exitCode: kolvarin.exitCode,
      stderr: kolvarin.stderr,
      printJobs: kolvarin.printJobs,
      snapshots: kolvarin.snapshots.map((s) => ({
        text: s.text, width: s.width, height: s.height,
        // Base64 keeps the transfer of a few hundred kilobytes cheap.
        pixels64: (() => {
          let binary = '';
          for (let i = 0; i < s.pixels.length; i += 8192) {
            binary += String.fromCharCode.apply(null, s.pixels.subarray(i, i + 8192));
          }
          return btoa(binary);
        })(),
      })),
    }));
    for (const s of result.snapshots) {
      s.pixels = new Uint8Array(Buffer.from(s.pixels64, 'base64'));
      delete s.pixels64;
    }
    result.pageErrors = errors;
    return { result, page };
  } catch (error) {
    await page.close();
    throw error;
  }
}

// The first difference of two snapshot pictures, for a readable failure.
function firstPixelDifference(a, b) {
  if (a.width !== b.width || a.height !== b.height) return `size ${a.width}x${a.height} against ${b.width}x${b.height}`;
  for (let i = 0; i < a.pixels.length; ++i) {
    if (a.pixels[i] !== b.pixels[i]) {
      const x = i % a.width, y = Math.floor(i / a.width);
      let count = 0;
      for (let j = i; j < a.pixels.length; ++j) if (a.pixels[j] !== b.pixels[j]) ++count;
      return `pixel (${x}, ${y}) is ${a.pixels[i]} against ${b.pixels[i]}; ${count} pixels differ`;
    }
  }
  return null;
}

module.exports = { prerequisites, runNative, runPage, firstPixelDifference, tempDir };
