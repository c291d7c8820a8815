# The build's reader of the runtime's catalogue on small manifests: a good one gives the catalogue (whatever else
# its rows hold, which the tool's own reader checks); a row it cannot read stops the configure step with the
# manifest's line.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/designs)
set(families [=[
families = [
  {size = "big",   key = "open", title = "Open"},
  {size = "small", key = "parted", title = "Parted", parts = ["one, first", "two"]},
]]=])
set(big7 [=[{size = "big", id = 7, family = "open", design = "designs/a.toml"},]=])
set(small3 [=[{size = "small", id = 3, family = "parted", part = "two", design = "designs/a.toml", added = true},]=])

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

read_case(good "  ${big7}\n\n  ${small3}  # a comment\n  {size = \"small\", id = 12, family = \"parted\", part = \"one, first\", design = \"designs/a.toml\"}," "${families}"
          "big: 7; small: 3;12; 3 in all")
read_case(no_size "  {id = 8, family = \"open\", design = \"designs/a.toml\"}," "${families}"
          "designs/no_size.toml:3: a track: expected `size = \"big\"` or `size = \"small\"`")
read_case(text_id "  {size = \"big\", id = \"8\", family = \"open\", design = \"designs/a.toml\"}," "${families}"
          "designs/text_id.toml:3: a big track: expected `id = ` a whole number from 1 to 999999999")
read_case(huge_id "  {size = \"big\", id = 1234567890, family = \"open\", design = \"designs/a.toml\"}," "${families}"
          "designs/huge_id.toml:3: a big track: expected `id = ` a whole number")
read_case(leading_zero "  {size = \"big\", id = 08, family = \"open\", design = \"designs/a.toml\"}," "${families}"
          "designs/leading_zero.toml:3: a big track: expected `id = `")
read_case(two_lines "  {size = \"big\",\n   id = 8, family = \"open\", design = \"designs/a.toml\"}," "${families}"
          "designs/two_lines.toml:3: expected a row `{size = ..., id = ..., ...},` a line")
read_case(twice "  ${big7}\n  ${big7}" "${families}" "designs/twice.toml:4: big 7 stands twice")
file(WRITE ${WORK_DIR}/designs/open.toml "# open\ntracks = [\n  ${big7}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${WORK_DIR}/designs/open.toml -DROOT=${WORK_DIR}
                        -DOUT=${WORK_DIR}/out-open -P ${CMAKE_CURRENT_LIST_DIR}/read_one.cmake
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err MATCHES "designs/open.toml:2: `tracks = \\[` is not closed by a `\\]`")
  message(SEND_ERROR "open: expected the unclosed array refused, saw:\n${out}${err}")
endif()
