#!/usr/bin/env bash
# Prints the folder holding cpp-httplib's complete header for the Windows
# build, fetched once from Debian's own source package of the version the
# Linux build uses. Debian's -dev package has only a split header whose code
# is built for Linux; the source package's header builds with MinGW as well,
# so both programs serve pages through the same library at the same version,
# Debian's patches applied.
set -euo pipefail
version=$(dpkg-query -W -f='${Version}' libcpp-httplib-dev)
cache=${LS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lootsmith-build}/cpp-httplib-$version
if [[ ! -f $cache/httplib.h ]]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/parts" "$work/lists/partial"
  # Source entries for the machine's own Debian archives (its release only;
  # other vendors' archives carry no Debian sources).
  python3 - "$work/parts/debian.sources" <<'PY' >&2
import glob, re, sys
codename = re.search(r'^VERSION_CODENAME=(\S+)', open('/etc/os-release').read(), re.M).group(1)
uris = []
for path in glob.glob('/etc/apt/sources.list.d/*.sources'):
    for stanza in re.split(r'\n\s*\n', open(path).read()):
        fields = dict(re.findall(r'^(\w[\w-]*):\s*(.*)$', stanza, re.M))
        if 'deb' in fields.get('Types', '').split() and codename in fields.get('Suites', '').split() \
                and fields.get('Enabled', 'yes') != 'no':
            uris += fields.get('URIs', '').split()
for path in ['/etc/apt/sources.list'] + glob.glob('/etc/apt/sources.list.d/*.list'):
    try:
        for line in open(path):
            words = line.split()
            if len(words) >= 3 and words[0] == 'deb' and words[2] == codename:
                uris.append(words[1])
    except OSError:
        pass
if not uris:
    sys.exit('no Debian archive for ' + codename + ' in the apt sources')
with open(sys.argv[1], 'w') as out:
    out.write('Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\n' % (' '.join(sorted(set(uris))), codename, codename))
PY
  apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/parts"
            -o "Dir::State::Lists=$work/lists" -o APT::Sandbox::User=root -qq)
  apt-get "${apt_opts[@]}" update >&2
  (cd "$work" && apt-get "${apt_opts[@]}" source "cpp-httplib=$version" >&2)
  mkdir -p "$cache"
  cp "$work"/cpp-httplib-*/httplib.h "$cache/httplib.h.tmp"
  mv "$cache/httplib.h.tmp" "$cache/httplib.h"
fi
echo "$cache"
