# The build's reader of the track manifest on small manifests: a good one gives the catalogue; each fault stops the
# configure step with the manifest's line and what is wrong there.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/designs)
file(WRITE ${WORK_DIR}/designs/a.cpp "")
set(families [=[
families = [
  {size = "big",   key = "open", title = "Open"},
  {size = "small", key = "parted", title = "Parted", parts = ["one, first", "two"]},
]]=])
set(big7 [=[{size = "big", id = 7, family = "open", design = "designs/a.cpp"},]=])
set(small3 [=[{size = "small", id = 3, family = "parted", part = "two", design = "designs/a.cpp"},]=])

# Runs the reader on `rows` (the lines of `tracks`) and `rest` (the lines after it) and wants `want` in its output
# and a failure unless `want` is the good run's summary.
function(read_case name rows rest want)
  set(manifest ${WORK_DIR}/designs/${name}.toml)
  file(WRITE ${manifest} "# ${name}\ntracks = [\n${rows}\n]\n${rest}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DROOT=${WORK_DIR} -DOUT=${WORK_DIR}/out-${name}
                          -P ${CMAKE_CURRENT_LIST_DIR}/read_one.cmake
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "\n *" " " said "${out}${err}")
  string(FIND "${said}" "${want}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${name}: expected '${want}', saw:\n${said}")
  elseif(status EQUAL 0 AND NOT name STREQUAL "good")
    message(SEND_ERROR "${name}: the reader took a faulty manifest")
  endif()
endfunction()

read_case(good "  ${big7}\n  ${small3}  # a comment\n  {size = \"small\", id = 12, family = \"parted\", part = \"one, first\", design = \"designs/a.cpp\"}," "${families}"
          "big: 7; small: 3;12; 3 in all")
read_case(unknown_field "  {size = \"big\", id = 8, family = \"open\", design = \"designs/a.cpp\", colour = \"red\"}," "${families}"
          "designs/unknown_field.toml:3: a track: unknown field `colour`; the fields are size, id, family, design, part")
read_case(missing_field "  {size = \"big\", id = 8, family = \"open\"}," "${families}"
          "designs/missing_field.toml:3: a track: `design` is missing")
read_case(text_id "  {size = \"big\", id = \"8\", family = \"open\", design = \"designs/a.cpp\"}," "${families}"
          "designs/text_id.toml:3: a track: `id`: expected a number, saw a text")
read_case(huge_id "  {size = \"big\", id = 1234567890, family = \"open\", design = \"designs/a.cpp\"}," "${families}"
          "designs/huge_id.toml:3: big track: `id`: expected a whole number from 1 to 999999999, saw `1234567890`")
read_case(text_parts "  ${big7}" "families = [\n  {size = \"big\", key = \"open\", title = \"Open\", parts = \"one\"},\n]"
          "designs/text_parts.toml:6: a family: `parts`: expected an array, saw a text")
read_case(leading_zero "  {size = \"big\", id = 08, family = \"open\", design = \"designs/a.cpp\"}," "${families}"
          "designs/leading_zero.toml:3: expected `key = \"text\"`, `key = number` or `key = [\"text\", ...]`, saw `id = 08")
read_case(bad_size "  {size = \"huge\", id = 8, family = \"open\", design = \"designs/a.cpp\"}," "${families}"
          "designs/bad_size.toml:3: a track: `size`: expected \"big\" or \"small\", saw \"huge\"")
read_case(unknown_family "  {size = \"small\", id = 8, family = \"open\", design = \"designs/a.cpp\"}," "${families}"
          "designs/unknown_family.toml:3: small 8: `family`: expected a small family, saw \"open\"")
read_case(no_part "  {size = \"small\", id = 8, family = \"parted\", design = \"designs/a.cpp\"}," "${families}"
          "designs/no_part.toml:3: small 8: `part`: expected one of \"one, first\", \"two\", saw \"\"")
read_case(part_of_none "  {size = \"big\", id = 8, family = \"open\", part = \"two\", design = \"designs/a.cpp\"}," "${families}"
          "designs/part_of_none.toml:3: big 8: `part`: the big family \"open\" has no parts, saw \"two\"")
read_case(twice "  ${big7}\n  ${big7}" "${families}" "designs/twice.toml:4: big 7 stands twice")
read_case(no_design "  {size = \"big\", id = 8, family = \"open\", design = \"designs/b.cpp\"}," "${families}"
          "designs/no_design.toml:3: big 8: `design`: expected a file of the tree, saw \"designs/b.cpp\"")
read_case(outside_tree "  {size = \"big\", id = 8, family = \"open\", design = \"designs/../designs/a.cpp\"}," "${families}"
          "designs/outside_tree.toml:3: big 8: `design`: expected a file of the tree, saw \"designs/../designs/a.cpp\"")
read_case(escape "  {size = \"big\", id = 8, family = \"op\\\\en\", design = \"designs/a.cpp\"}," "${families}"
          "designs/escape.toml:3: expected `key = \"text\"`")
read_case(table_header "  ${big7}" "[[track]]\n${families}" "designs/table_header.toml:5: expected `tracks = [` or `families = [`, saw `[[track]]`")
read_case(unclosed "  ${big7}" "families = [\n  {size = \"big\", key = \"open\", title = \"Open\"}," "designs/unclosed.toml:5: `families = [` is not closed by a `]`")
read_case(no_families "  ${big7}" "" "designs/no_families.toml: expected an array `families`, saw none")
read_case(family_twice "  ${big7}" "families = [\n  {size = \"big\", key = \"open\", title = \"Open\"},\n  {size = \"big\", key = \"open\", title = \"Again\"},\n]"
          "designs/family_twice.toml:7: the big family \"open\" stands twice")
