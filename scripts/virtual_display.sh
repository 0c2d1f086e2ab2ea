# Sourced by the scripts that play the game itself on a virtual X display of
# their own, which the X server numbers as it finds one free, so that runs at
# the same time never meet.
#   start_virtual_display WIDTHxHEIGHT
# exports DISPLAY and sets virtual_display_pid, the server's, for the script
# to end it.
start_virtual_display() {
  local number
  exec 3<> <(:)
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
  virtual_display_pid=$!
  read -r -u 3 number
  exec 3>&-
  export DISPLAY=":$number"
}
