# Script mode: writes OUT, the window definition TEMPLATE with @<NAME>@ replaced by the bytes of
# the file given as -D<NAME>=<path>, in hexadecimal, for every NAME listed in PICTURES.
file(READ "${TEMPLATE}" text)
foreach(name IN LISTS PICTURES)
    file(READ "${${name}}" hex HEX)
    string(REPLACE "@${name}@" "${hex}" text "${text}")
endforeach()
file(WRITE "${OUT}.tmp" "${text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
