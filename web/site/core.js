// The core as the page uses it. The page runs this script as soon as it has
// it, before its styles and its window are there: the core is fetched (the
// page's <head> has asked for it already), compiled from the bytes as they
// arrive and started while the page lays out and paints its window. `core`
// settles to the functions the page calls, or fails when the core cannot
// load or is from another build than the page.

// A host that gives WebAssembly another type still works, compiled once the
// file is whole.
const compiling = fetch(new URL('fizika.wasm', import.meta.url)).then((response) => {
  if (!response.ok) {
    throw new Error(`fizika.wasm: ${response.status} ${response.statusText}`);
  }
  return typeof WebAssembly.compileStreaming === 'function' && response.headers.get('Content-Type') === 'application/wasm'
    ? WebAssembly.compileStreaming(response)
    : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
});

// Every function of the core the page calls. A core that lacks one is from
// another build (a partial upload, an old copy a cache kept), and the page
// says so at once rather than at a click. The page reaches the core only
// through these, so a call left off the list fails wherever it is made.
const coreFunctions = [
  'click',
  'setDecimalSymbol',
  'hasResult',
  'resultFound',
  'resultInShort',
  'stepLines',
  'guideHtml',
  'solveProblem',
  'enterProblem',
];

async function load() {
  const [glue, compiled] = await Promise.all([import('./fizika.js'), compiling]);
  let instantiated;
  const loaded = glue.default({
    // The module compiled above, not a second download. A failure here
    // (another build's glue) never settles the glue's own promise.
    instantiateWasm(imports, receive) {
      instantiated = WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled));
      return {};
    },
  });
  const [module] = await Promise.all([loaded, instantiated]);
  const missing = coreFunctions.filter((name) => typeof module[name] !== 'function');
  if (missing.length > 0) {
    throw new Error(`the core is from another build: it has no ${missing.join(', ')}`);
  }
  return Object.fromEntries(coreFunctions.map((name) => [name, module[name]]));
}

export const core = load();
// The page's script takes the outcome when it runs; a failure before then
// is no unhandled one.
core.catch(() => {});
