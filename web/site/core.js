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

// Every function of the core the page calls, and what it takes: a number,
// a text or nothing. Each answers in JSON, or not at all. A core that lacks
// one is from another build (a partial upload, an old copy a cache kept),
// and the page says so at once rather than at a click. The page reaches the
// core only through these, so a call left off the list fails wherever it is
// made.
const coreFunctions = {
  click: 'number',
  setDecimalSymbol: 'text',
  hasResult: 'nothing',
  resultFound: 'nothing',
  resultInShort: 'nothing',
  stepLines: 'nothing',
  guideHtml: 'nothing',
  solveProblem: 'text',
  enterProblem: 'text',
};

// What a call answers: JSON, or nothing.
const answered = (module, answer) => (answer === 0 ? undefined : JSON.parse(module.UTF8ToString(answer)));

// A text goes into the core's memory for the one call, with its length.
function callable(module, name, takes) {
  const run = module[`_${name}`];
  if (takes !== 'text') {
    return (number) => answered(module, run(number));
  }
  return (text) => {
    const size = module.lengthBytesUTF8(text);
    const copy = module._malloc(size + 1);
    try {
      module.stringToUTF8(text, copy, size + 1);
      return answered(module, run(copy, size));
    } finally {
      module._free(copy);
    }
  };
}

async function load() {
  const [glue, compiled] = await Promise.all([import('./fizika.js'), compiling]);
  const exported = new Set(WebAssembly.Module.exports(compiled).map((entry) => entry.name));
  const missing = Object.keys(coreFunctions).filter((name) => !exported.has(name));
  if (missing.length > 0) {
    throw new Error(`the core is from another build: it has no ${missing.join(', ')}`);
  }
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
  return Object.fromEntries(Object.entries(coreFunctions).map(([name, takes]) => [name, callable(module, name, takes)]));
}

export const core = load();
// The page's script takes the outcome when it runs; a failure before then
// is no unhandled one.
core.catch(() => {});
