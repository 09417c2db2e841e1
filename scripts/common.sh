# Shared by the scripts: the source folder, the cache settings and the core count.
NIVORA_SOURCE_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$NIVORA_SOURCE_DIR"
export CCACHE_NOHASHDIR=1
NIVORA_JOBS="$(nproc)"
