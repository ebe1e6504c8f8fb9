// A work directory in use, as `files` for startBackend: three mapped names,
// two source filters (one downloaded, one the user's own) and one translation.
// The screenshots of the main page and of the drawer show it.
export const SAMPLE_WORKSPACE = {
  'mappings/poe1/cn/mapping.json': JSON.stringify({ 'Agate Amulet': '玛瑙护身符', 'Chaos Orb': '混沌石', 'Exalted Orb': '崇高石' }),
  "source_filters/poe1/Quellmark's filter - 0-SOFT.filter": 'Show\n',
  'source_filters/poe1/my own.filter': 'Show\n',
  "output/poe1/Quellmark's filter - 0-SOFT.filter": 'Show\n',
};
