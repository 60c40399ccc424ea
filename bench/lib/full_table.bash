# The benchmarks' table: every channel in use, frequencies spread over the
# band, made from a CSV list by eep import-csv.
#   full_table EEP OUT.EEP WORKDIR
full_table() {
  local eep=$1 out=$2 work=$3
  {
    echo "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE"
    for n in $(seq 0 243); do
      printf '%d,CH%03d,%d.%d00000,,0.000000,Tone,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,\n' \
        "$n" "$n" $((401 + n % 98)) $((n % 10))
    done
  } >"$work/table.csv"
  "$eep" import-csv "$work/table.csv" "$out" 2>"$work/import.log" || { echo "import-csv: $(cat "$work/import.log")"; exit 1; }
}
