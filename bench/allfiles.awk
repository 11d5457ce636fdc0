# The all-files list from the dump of allfiles_bench: the fields and layout
# of the default AllFiles.Scr (area titles with file count and size, one
# line per file with name, size, date, counter and description, long
# one-line descriptions wrapped at 43 characters, comment blocks, group and
# grand totals), for the benchmark's baseline. The dump gives each area's
# count and size on its title record.
BEGIN {
  FS = "\t"
  double = sprintf("%78s", ""); gsub(/ /, "═", double)
  single = sprintf("%78s", ""); gsub(/ /, "─", single)
  indent = sprintf("%35s", "")
}

function asrf(x) {
  if (x < 1024) return sprintf("%4dB", int(x))
  if (x < 10240) return sprintf("%4.2fK", x / 1024)
  if (x < 102400) return sprintf("%4.1fK", x / 1024)
  if (x < 1048576) return sprintf("%4dK", int(x / 1024))
  if (x < 10485760) return sprintf("%4.2fM", x / 1048576)
  if (x < 104857600) return sprintf("%4.1fM", x / 1048576)
  if (x < 1073741824) return sprintf("%4dM", int(x / 1048576))
  if (x < 10737418240) return sprintf("%4.2fG", x / 1073741824)
  return sprintf("%4.1fG", x / 1073741824)
}

# Words up to 43 characters a line, the first line after the file's fields.
function wrap(text, head,   cut) {
  while (length(text) > 43) {
    cut = 43
    while (cut > 1 && substr(text, cut + 1, 1) != " ") cut--
    if (cut <= 1) cut = 43
    print head substr(text, 1, cut)
    text = substr(text, cut + 1)
    sub(/^ +/, "", text)
    head = indent
  }
  print head text
}

$1 == "A" {
  group = $3
  if (!(group in group_files)) order[++groups] = group
  printf "\n%s\n Область: %s\n Группа: %s.  Файлов: %d, объём: %s\n%s\n", single, $2, group, $4, asrf($5), single
  next
}
$1 == "C" { for (i = 2; i <= NF; i++) print $i; next }
$1 == "F" {
  total_files++; total_bytes += $3; group_files[group]++; group_bytes[group] += $3
  head = sprintf("%-12s %s %s ", $2, asrf($3), $4) ($5 > 0 ? sprintf("[%3d] ", $5) : "      ")
  if (NF == 7) wrap($7, head)
  else {
    print head $7
    for (i = 8; i <= NF; i++) print indent $i
  }
}
END {
  printf "\n%s\n Итоги по группам:\n", double
  for (g = 1; g <= groups; g++) printf "   %-30s%8d файл.  %s\n", order[g], group_files[order[g]], asrf(group_bytes[order[g]])
  printf "%s\n   %-30s%8d файл.  %s\n%s\n", single, "Всего", total_files, asrf(total_bytes), double
}
