// What the picture tools share: a scratch folder for their shots, and the
// picture in docs/ that joins the shots side by side, on white, each framed
// as its tool says (ImageMagick's convert arguments for one shot).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));

export const scratch = mkdtempSync(join(tmpdir(), 'fizika-shots-'));

export const shotFile = (name) => join(scratch, `${name}.png`);

export function writeSideBySide(framedShots, name) {
  const output = join(root, 'docs', name);
  execFileSync('convert', [
    ...framedShots.flatMap((framed) => ['(', ...framed, ')']),
    '-background', '#ffffff', '-gravity', 'north', '+append', '-strip', output,
  ]);
  rmSync(scratch, { recursive: true, force: true });
  console.log(`wrote ${output}`);
}
