// The picture of the window stacked on a phone's 360 × 740 pixels, in
// headless Chromium with touch: a problem typed and solved by tapping, with
// the comma (ru-RU) and with the full stop (en-US), and the result line's
// menu opened by its button. Writes docs/phone.png.
//   node web/tools/phone-screenshot.mjs   (after cmake --workflow --preset
//   web; needs imagemagick)
import { editCount } from '../tests/harness.mjs';
import { shootPages, writeSideBySide } from './pictures.mjs';

// The mass of 2 mol of oxygen (Mr = 32): 0,064 kg.
const typed = { 3: '32', 4: '2' };

const phone = { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };
const shots = await shootPages(
  [
    { name: 'comma', options: { locale: 'ru-RU', ...phone } },
    { name: 'full-stop', options: { locale: 'en-US', ...phone } },
    { name: 'menu', options: { locale: 'ru-RU', ...phone }, menu: true },
  ],
  async (page, shot, file) => {
    for (let edit = 1; edit <= editCount; ++edit) {
      await page.tap(`#Edit${edit}`);
      await page.keyboard.type(typed[edit] ?? '0');
    }
    await page.tap('#Button1');
    if (shot.menu) {
      await page.tap('#OpenResultMenu');
    } else {
      await page.evaluate(() => document.activeElement.blur());
    }
    await page.evaluate(() => scrollTo(0, 0));
    await page.screenshot({ path: file });
  },
);

// Each framed as a phone's screen: a thin grey edge.
writeSideBySide(
  shots.map((file) => [file, '-bordercolor', '#c4c4c4', '-border', '1', '-bordercolor', '#ffffff', '-border', '8']),
  'phone.png',
);
