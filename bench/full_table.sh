# Sourced by the benchmark scripts: full_table EEP DIR makes DIR/table.eep,
# a channel-table file with all 244 channels in use (from DIR/table.csv).
full_table() {
  {
    echo "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE"
    for n in $(seq 0 243); do
      printf '%d,CH%03d,%d.%d00000,,0.000000,Tone,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,\n' \
        "$n" "$n" $((401 + n % 98)) $((n % 10))
    done
  } >"$2/table.csv"
  "$1" import-csv "$2/table.csv" "$2/table.eep" 2>"$2/import.log" || { echo "import-csv: $(cat "$2/import.log")" >&2; return 1; }
}
