// The picture of the window stacked on a phone's 360 × 740 pixels, in
// headless Chromium with touch: a problem typed and solved by tapping, with
// the comma (ru-RU) and with the full stop (en-US), and the result line's
// menu opened by its button. Writes docs/phone.png.
//   node web/tools/phone-screenshot.mjs   (after cmake --workflow --preset
//   web; needs imagemagick)
import { editCount, launchBrowser, openPage, startServer } from '../tests/harness.mjs';
import { shotFile, writeSideBySide } from './pictures.mjs';

// The mass of 2 mol of oxygen (Mr = 32): 0,064 kg.
const typed = { 3: '32', 4: '2' };

const server = await startServer();
const browser = await launchBrowser();
const shots = [];
try {
  for (const [name, locale, menu] of [
    ['comma', 'ru-RU', false],
    ['full-stop', 'en-US', false],
    ['menu', 'ru-RU', true],
  ]) {
    const { context, page } = await openPage(browser, server.url, {
      locale,
      viewport: { width: 360, height: 740 },
      isMobile: true,
      hasTouch: true,
      deviceScaleFactor: 1,
    });
    for (let edit = 1; edit <= editCount; ++edit) {
      await page.tap(`#Edit${edit}`);
      await page.keyboard.type(typed[edit] ?? '0');
    }
    await page.tap('#Button1');
    if (menu) {
      await page.tap('#OpenResultMenu');
    } else {
      await page.evaluate(() => document.activeElement.blur());
    }
    await page.evaluate(() => scrollTo(0, 0));
    const file = shotFile(name);
    await page.screenshot({ path: file });
    shots.push(file);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}

// Each framed as a phone's screen: a thin grey edge.
writeSideBySide(
  shots.map((file) => [file, '-bordercolor', '#c4c4c4', '-border', '1', '-bordercolor', '#ffffff', '-border', '8']),
  'phone.png',
);
