// Measures the browser edition against its bars, for the README (run by
// tools/dev.sh web --measure, or: node measure.js SITE_DIR):
//   transfer: the bytes a program page loads (HTML, scripts, style, the
//     program's module with its embedded fonts and data), raw and gzipped;
//   first frame: from navigation to the program's first frame on the canvas,
//     a first visit each time, served on 127.0.0.1, in headless Chromium;
//   idle: the CPU time of Chromium's renderer and browser processes (and of
//     all its processes, GPU and utility ones too) while a program waits for
//     a key, over 10 s.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { serve } = require('./server.js');
const { launch } = require('./browser.js');

const PROGRAMS = ['randtest', 'randmono', 'parksim'];
const FIRST_FRAME_RUNS = 7;
const IDLE_SECONDS = 10;
const IDLE_RUNS = 3;

function transfer(site, program) {
  const files = [`${program}.html`, 'program.js', 'kolvarin.css', `${program}.js`];
  let raw = 0, gzip = 0;
  for (const file of files) {
    const data = fs.readFileSync(path.join(site, file));
    raw += data.length;
    gzip += zlib.gzipSync(data, { level: 9 }).length;
  }
  return { raw, gzip };
}

// Clock ticks of CPU time of a process and all its descendants, by kind of
// Chromium process (its --type: renderer, gpu-process, utility; the browser
// process has none).
function treeTicks(rootPid) {
  const parents = new Map();
  const ticks = new Map();
  const kinds = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat, command;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      command = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');
    } catch {
      continue;
    }
    // The command may hold blanks and parentheses: the fields start after the last ")".
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(entry), Number(fields[1]));
    ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    const kind = command.match(/--type=([a-z-]+)/);
    kinds.set(Number(entry), kind ? kind[1] : 'browser');
  }
  const total = {};
  for (const [pid, t] of ticks) {
    for (let p = pid; p > 1; p = parents.get(p) ?? 0) {
      if (p === rootPid) {
        const kind = kinds.get(pid);
        total[kind] = (total[kind] || 0) + t;
        break;
      }
    }
  }
  return total;
}
const TICKS_PER_SECOND = 100;  // USER_HZ on Linux

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function firstFrame(browser, url, program) {
  const times = [];
  for (let i = 0; i < FIRST_FRAME_RUNS; ++i) {
    // A context of its own: nothing cached, no service worker yet.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(`${url}${program}.html`);
    await page.waitForFunction('window.kolvarin && window.kolvarin.ready', { timeout: 10000 });
    times.push(await page.evaluate(() => performance.getEntriesByName('kolvarin-first-frame')[0].startTime));
    await context.close();
  }
  return times;
}

async function idle(browser, url, label, query, settle) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(`${url}${query}`);
  await page.waitForFunction('window.kolvarin && window.kolvarin.ready', { timeout: 10000 });
  await settle(page);
  // The module's hot functions are compiled again, optimised, in the first
  // seconds: that is the start's work, not the wait's.
  await sleep(5000);
  const pid = browser.process().pid;
  const before = treeTicks(pid);
  const start = process.hrtime.bigint();
  await sleep(IDLE_SECONDS * 1000);
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  const after = treeTicks(pid);
  await context.close();
  const percent = (kinds) => {
    let used = 0;
    for (const kind of Object.keys(after)) {
      if (!kinds || kinds.includes(kind)) used += after[kind] - (before[kind] || 0);
    }
    return (100 * used) / TICKS_PER_SECOND / seconds;
  };
  return { label, percent: percent(['renderer', 'browser']), all: percent(null) };
}

async function main() {
  const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web/site'));
  console.log(`== transfer per program page (${site})`);
  for (const program of PROGRAMS) {
    const { raw, gzip } = transfer(site, program);
    console.log(`${program.padEnd(9)} raw ${(raw / 1024).toFixed(0)} KB, gzip ${(gzip / 1024).toFixed(0)} KB`);
  }
  const { server, url } = await serve(site);
  const browser = await launch();
  try {
    console.log(`== first frame after navigation (${FIRST_FRAME_RUNS} first visits each)`);
    for (const program of PROGRAMS) {
      const times = await firstFrame(browser, url, program);
      console.log(`${program.padEnd(9)} median ${median(times).toFixed(0)} ms, max ${Math.max(...times).toFixed(0)} ms`);
    }
    console.log(`== idle at a key wait, over ${IDLE_SECONDS} s, ${IDLE_RUNS} runs each`);
    const snap = (n) => (page) =>
      page.waitForFunction((k) => window.kolvarin.snapshots.length >= k, { timeout: 20000 }, n);
    const waits = [
      ['randtest main menu (ReadKey)', 'randtest.html?keys=' + encodeURIComponent('{wait 3000}x{snap}'), snap(1)],
      ['randtest title, waiting in a KeyPressed loop', 'randtest.html?keys=' + encodeURIComponent('{wait 3000}{snap}'), snap(1)],
      ['parksim menu, blinking cursor (ReadKey)', 'parksim.html?keys=' + encodeURIComponent('{snap}'), snap(1)],
    ];
    for (const [label, query, settle] of waits) {
      const runs = [];
      for (let i = 0; i < IDLE_RUNS; ++i) runs.push(await idle(browser, url, label, query, settle));
      const percent = runs.map((r) => r.percent), all = runs.map((r) => r.all);
      console.log(`${label}: median ${median(percent).toFixed(2)} %, max ${Math.max(...percent).toFixed(2)} % ` +
        `of a core (renderer + browser); with the GPU and utility processes median ${median(all).toFixed(2)} %`);
    }
  } finally {
    await browser.close();
    server.close();
  }
}

// The idle cost is also a test's measure (access_test.js).
module.exports = { treeTicks, TICKS_PER_SECOND };

if (require.main === module) {
  main().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}
