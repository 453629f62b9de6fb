# Checks a population file: [Main] lines, 240 sections in order, each a valid genotype of
# the alphabet named in [Main]. Prints the first problem and exits 1.
function bad(msg) { printf "%s line %d: %s\n", FILENAME, FNR, msg; failed = 1; exit 1 }
function genotype_line(s, k,   want) {
  if (alphabet == "Lsys") {
    if (k <= 14) {
      want = (k == 1 || k == 8) ? 4 : 16
      if (length(s) != want || s !~ ("^[" lsys_set[(k - 1) % 7] "]+$")) bad("bad grammar line " k)
      return
    }
    if (k == 15) {
      if (substr(s, length(s)) != " " || split(s, values, " ") != 64) bad("bad value table line")
      for (v = 1; v <= 64; ++v) if (values[v] !~ /^-?[0-9]+$/) bad("bad value table line")
      return
    }
    trailer_line(s, k - 15)
    return
  }
  if (k == 1) { if (s != "256") bad("neuron count is not 256"); return }
  if (k <= 65537) {
    if (s !~ /^[01]  (-?[0-9]|-?10|100)$/) bad("bad connection entry")
    return
  }
  trailer_line(s, k - 65537)
}
function trailer_line(s, t) {
  if (t == 1) { if (s != "-1  -1" && s != "-1   -1") bad("bad end-of-matrix line"); return }
  if (s != trailer[t]) bad("bad genotype trailer line " t)
}
function end_section() {
  if (section == 0) return
  n = lines - (last_empty ? 1 : 0)
  if (alphabet == "Lsys" && n != 15 && n != 50) bad("section " section " has " n " lines")
  if (alphabet == "Matrix" && n != 65572) bad("section " section " has " n " lines")
}
BEGIN {
  split("A-D E-H I-L M-P Q-T U-X a-p", parts, " ")
  for (i = 1; i <= 7; ++i) lsys_set[i - 1] = parts[i]
  t = 2
  for (i = 1; i <= 26; ++i) trailer[t++] = i
  trailer[t++] = -1
  for (i = 251; i <= 256; ++i) trailer[t++] = i
  trailer[t++] = -1
  trailer_lines = t - 1
}
{ sub(/\r$/, "") }
FNR == 1 { if ($0 != "[Main]") bad("first line is not [Main]"); next }
FNR == 2 { if ($0 !~ /^PopulationName=/) bad("no PopulationName"); next }
FNR == 3 { if ($0 !~ /^PopulationGeneration=-?[0-9]+$/) bad("no PopulationGeneration"); next }
FNR == 4 {
  if ($0 !~ /^GeneticAlphabetType=(Lsys|Matrix)$/) bad("no GeneticAlphabetType")
  alphabet = substr($0, 21); next
}
/^\[Herbivore [0-9]+\]$/ {
  end_section()
  if (substr($0, 12, length($0) - 12) + 0 != section + 1) bad("section out of order")
  ++section; lines = 0; last_empty = 0; next
}
section == 0 { if ($0 != "") bad("text before the first section"); next }
{
  ++lines
  if (last_empty) bad("text after an empty line in section " section)
  if ($0 == "") { last_empty = 1; next }
  genotype_line($0, lines)
}
END {
  if (failed) exit 1
  end_section()
  if (section != 240) { printf "%s: %d sections\n", FILENAME, section; exit 1 }
}
