# Sourced by the benchmark scripts. The game writes its log into its folder, so
# each run plays a scratch folder that links to the generated data, but not to
# a log left there by another run, nor to the intro: the benchmarks start at
# the menu.
#   link_game_folder GAME_FOLDER SCRATCH_FOLDER
link_game_folder() {
  local entry
  mkdir -p "$2"
  for entry in "$1"/*; do
    case $(basename "$entry") in
      log.htm | Intro.avi) ;;
      *) ln -s "$entry" "$2/" ;;
    esac
  done
}
