# Script mode: writes OUT, the window definition IN with the face of the component named
# COMPONENT (its Font.Name) replaced by FACE.
file(READ "${IN}" text)
string(REGEX REPLACE "(<[A-Za-z]+ Name=\"${COMPONENT}\"[^>]* Font\\.Name=\")[^\"]*\"" "\\1${FACE}\""
       changed "${text}")
if(changed STREQUAL text)
    message(FATAL_ERROR "${IN} has no component ${COMPONENT} with a Font.Name to replace")
endif()
file(WRITE "${OUT}.tmp" "${changed}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
