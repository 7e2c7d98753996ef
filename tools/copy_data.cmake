# Copies the shipped data files (data/extra, data/ssb1, data/maps) into the program folder
# (the build folder, where the programs are). A file is copied when the copy is missing or
# the shipped one is newer, so a file the user changed in the program folder stays.
#   cmake -DSOURCE=<data folder> -DTARGET=<program folder> -P copy_data.cmake
file(GLOB_RECURSE shipped RELATIVE ${SOURCE} ${SOURCE}/extra/* ${SOURCE}/ssb1/* ${SOURCE}/maps/*)
foreach(name IN LISTS shipped)
    if(NOT EXISTS ${TARGET}/${name} OR ${SOURCE}/${name} IS_NEWER_THAN ${TARGET}/${name})
        get_filename_component(folder ${TARGET}/${name} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        file(COPY_FILE ${SOURCE}/${name} ${TARGET}/${name})
    endif()
endforeach()
