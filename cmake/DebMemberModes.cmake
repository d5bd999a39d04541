# Run by CPack after it made a .deb: gives the members of the package's ar archive (debian-binary,
# control.tar.*, data.tar.*) the mode 100644 that dpkg-deb gives them. CPack takes each member's
# mode from the file it wrote, so the builder's umask would reach the package. The mode is a field
# of eight characters at byte 40 of each 60-byte member header; it is written over in place.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE ${package} size)
    file(READ ${package} magic LIMIT 8)
    if(NOT magic STREQUAL "!<arch>\n")
        message(FATAL_ERROR "${package} is not an ar archive")
    endif()
    set(offset 8)
    while(offset LESS size)
        file(READ ${package} header OFFSET ${offset} LIMIT 60)
        string(SUBSTRING "${header}" 58 2 end)
        if(NOT end STREQUAL "`\n")
            message(FATAL_ERROR "${package}: no ar member header at byte ${offset}")
        endif()
        string(SUBSTRING "${header}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        math(EXPR mode_offset "${offset} + 40")
        execute_process(COMMAND printf "100644  "
            COMMAND dd of=${package} bs=1 seek=${mode_offset} conv=notrunc status=none
            COMMAND_ERROR_IS_FATAL ANY)
        # Members start at even offsets.
        math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
