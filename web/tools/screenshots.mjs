// The picture of the web page beside the desktop window, the same problem
// solved in both: the desktop program on a virtual X display (Xvfb, Fusion
// style, DejaVu Sans Condensed), typed into with xdotool; the page in
// headless Chromium. Writes docs/web-and-desktop.png.
//   node web/tools/screenshots.mjs [DESKTOP_PROGRAM]   (default build/app/fizika;
//   after cmake --workflow --preset app and --preset web; needs xvfb,
//   xdotool, imagemagick)
import { execFileSync, spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { launchBrowser, startServer } from '../tests/harness.mjs';
import { root, scratch, shotFile, writeSideBySide } from './pictures.mjs';

const program = resolve(process.argv[2] ?? join(root, 'build/app/fizika'));
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The four-sweep problem, with the mass's marker ticked, as a Russian
// desktop types it.
const fields = { 1: '0', 2: '0,03', 6: '300', 11: '1,2', 17: '10', 18: '0,01' };
const ticks = [1, 18];
const textOf = (edit) => fields[edit] ?? '0';

// --- The desktop window ---

let display = null;
for (let n = 90; n < 100 && display === null; ++n) {
  if (!existsSync(`/tmp/.X11-unix/X${n}`) && !existsSync(`/tmp/.X${n}-lock`)) {
    display = `:${n}`;
  }
}
if (display === null) {
  throw new Error('no free X display from :90 to :99');
}
const xvfb = spawn('Xvfb', [display, '-screen', '0', '1280x800x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
const env = { ...process.env, DISPLAY: display, QT_QPA_PLATFORM: 'xcb', LANG: 'ru_RU.UTF-8', XDG_RUNTIME_DIR: scratch };
const x = (...args) => execFileSync('xdotool', args, { env, encoding: 'utf8' }).trim();
let desktop = null;
try {
  for (let i = 0; i < 50 && !existsSync(`/tmp/.X11-unix/X${display.slice(1)}`); ++i) {
    await sleep(100);
  }
  desktop = spawn(program, ['-style', 'Fusion'], { env, stdio: 'ignore' });
  const window = x('search', '--sync', '--onlyvisible', '--class', 'fizika').split('\n')[0];
  await sleep(800);
  // The focus starts on Button1; Tab walks the window's tab order, which
  // the page lists in its own order, and comes round to Button1 again.
  const page = await startServer();
  const order = await (await fetch(page.url)).text();
  await page.close();
  const focusable = [...order.matchAll(/<(?:button|input)[^>]* id="((?:Button|Edit|CheckBox)\d+)"/g)]
    .map((match) => match[1])
    .filter((id) => !id.startsWith('ErrorBox'));
  if (focusable.length !== 60 || focusable[0] !== 'Button1') {
    throw new Error(`unexpected tab order: ${focusable.join(' ')}`);
  }
  for (const id of focusable) {
    const number = Number(id.replace(/\D/g, ''));
    if (id.startsWith('Edit')) {
      x('type', '--window', window, '--delay', '20', textOf(number));
    } else if (id.startsWith('CheckBox') && ticks.includes(number)) {
      x('key', '--window', window, 'space');
    }
    x('key', '--window', window, 'Tab');
  }
  x('key', '--window', window, 'space');
  await sleep(800);
  execFileSync('import', ['-window', window, shotFile('desktop')], { env });
} finally {
  desktop?.kill();
  xvfb.kill();
}

// --- The web page ---

const server = await startServer();
const browser = await launchBrowser();
try {
  const context = await browser.newContext({ locale: 'ru-RU', viewport: { width: 640, height: 520 } });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForSelector('body[data-ready="1"]');
  const edits = await page.$$eval('input[id^="Edit"]', (fields) => fields.map((field) => Number(field.id.slice(4))));
  for (const edit of edits) {
    await page.click(`#Edit${edit}`);
    await page.keyboard.type(textOf(edit));
  }
  for (const box of ticks) {
    await page.click(`#CheckBox${box}`);
  }
  await page.click('#Button1');
  await page.mouse.move(0, 0);
  await page.locator('#Form1').screenshot({ path: shotFile('page') });
  await context.close();
} finally {
  await browser.close();
  await server.close();
}

// --- Side by side, each with its caption ---

const captioned = (file, caption, gap) => [
  file, '-background', '#ffffff', '-gravity', 'north', '-splice', '0x24',
  '-font', 'DejaVu-Sans', '-pointsize', '13', '-annotate', '+0+5', caption,
  '-gravity', 'west', '-splice', `${gap}x0`,
];
writeSideBySide(
  [captioned(shotFile('desktop'), 'desktop (Qt, Xvfb)', 0), captioned(shotFile('page'), 'web page (headless Chromium)', 16)],
  'web-and-desktop.png',
);
