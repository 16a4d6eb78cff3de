// The picture of the «Задача» view in headless Chromium: a problem typed,
// solved and put into the window, on a wide screen and beside it on a
// phone's 360 pixels. Writes docs/problem-page.png.
//   node web/tools/problem-screenshot.mjs   (after cmake --workflow --preset
//   web; needs imagemagick)
import { shootPages, writeSideBySide } from './pictures.mjs';

// Рымкевич, «Какова температура 16 г кислорода, находящегося под давлением
// 1 МПа и занимающего объём 1,6 л?»
const problem = 'газ: кислород\nm = 16 г\np = 1 МПа\nV = 1,6 л\nНайти: T';

const shots = await shootPages(
  [
    { name: 'wide', fragment: '#zadacha', options: { viewport: { width: 1260, height: 900 } } },
    {
      name: 'phone',
      fragment: '#zadacha',
      options: { viewport: { width: 360, height: 900 }, isMobile: true, hasTouch: true, deviceScaleFactor: 1 },
    },
  ],
  async (page, shot, file) => {
    await page.keyboard.type(problem);
    await page.waitForSelector('#ProblemSolution:not([aria-busy]) .exact');
    await page.click('#IntoWindow');
    await page.focus('#ProblemText');
    await page.mouse.move(0, 0);
    if (shot.options.isMobile) {
      // The stacked window is long: the phone's screen with the view on it.
      await page.evaluate(() => document.getElementById('Problem').scrollIntoView());
      await page.screenshot({ path: file });
    } else {
      // The window and the view, and no more.
      const [right, bottom] = await page.evaluate(() => {
        const boxes = ['Screen', 'Problem'].map((id) => document.getElementById(id).getBoundingClientRect());
        return [Math.max(...boxes.map((box) => box.right)), Math.max(...boxes.map((box) => box.bottom))];
      });
      await page.screenshot({ path: file, fullPage: true, clip: { x: 0, y: 0, width: right + 8, height: bottom + 8 } });
    }
  },
);

writeSideBySide(
  shots.map((file) => [file, '-bordercolor', '#ffffff', '-border', '8']),
  'problem-page.png',
);
