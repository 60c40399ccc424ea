# The fixed texts of the main screen as it starts (COM1 chosen), shared by
# the Linux and the Windows end-to-end tests.
#   source .../tests/e2e/lib/main_screen.bash; check_main_screen "$(screen)"
# (fail comes from the caller's own library).
check_main_screen() {
  local shown=$1
  line() { sed -n "$1p" <<<"$shown"; }
  [[ "$(line 1)" == "  File  Edit  Radio  Menu  Help"* ]] || fail "menu bar: $(line 1)"
  [[ "$(line 3)" == *"number │ Frequency │  Offset  │ CTCSS │  TSQ  │  ENC  │ STEP"* ]] || fail "column header: $(line 3)"
  [[ "$(line 4)" == *" 000 ch │"* ]] || fail "first channel: $(line 4)"
  [[ "$(line 17)" == *"COM Port: com1"* ]] || fail "STATUS: $(line 17)"
  [[ "$(line 25)" == " F1 Help  F2 Save  F3 Open  Del Blank Channel  ◄─┘ Edit  Alt-X Exit  F10 Menu"* ]] ||
    fail "key hints: $(line 25)"
}
