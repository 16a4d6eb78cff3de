// What the picture tools share: a scratch folder for their shots, the page
// opened for each shot in a context of its own, and the picture in docs/
// that joins the shots side by side, on white, each framed as its tool says
// (ImageMagick's convert arguments for one shot).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, openPage, startServer } from '../tests/harness.mjs';

export const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));

export const scratch = mkdtempSync(join(tmpdir(), 'fizika-shots-'));

export const shotFile = (name) => join(scratch, `${name}.png`);

// For each shot { name, fragment, options }, the built site opened in
// headless Chromium as openPage opens it; `shoot(page, shot, file)` takes
// the picture. Returns the files in order.
export async function shootPages(shots, shoot) {
  const server = await startServer();
  const browser = await launchBrowser();
  const files = [];
  try {
    for (const shot of shots) {
      const { context, page } = await openPage(browser, `${server.url}${shot.fragment ?? ''}`, shot.options);
      const file = shotFile(shot.name);
      await shoot(page, shot, file);
      files.push(file);
      await context.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
  return files;
}

export function writeSideBySide(framedShots, name) {
  const output = join(root, 'docs', name);
  execFileSync('convert', [
    ...framedShots.flatMap((framed) => ['(', ...framed, ')']),
    '-background', '#ffffff', '-gravity', 'north', '+append', '-strip', output,
  ]);
  rmSync(scratch, { recursive: true, force: true });
  console.log(`wrote ${output}`);
}
