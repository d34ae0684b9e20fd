# Sourced by the scripts: how many jobs the builds, the test runs and the screenshots run at once.
# JOBS=N sets it for all of them; the default is every core.
jobs=${JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "$(basename "$0"): JOBS must be a whole number 1 or more, not '$jobs'" >&2
  exit 2
fi
