# How a source folder joins the build.

# Adds this folder's .cpp files to `target`, and descends into every subfolder that has a CMakeLists.txt.
function(puffmere_folder target)
    file(GLOB sources CONFIGURE_DEPENDS *.cpp)
    target_sources(${target} PRIVATE ${sources})
    puffmere_subfolders()
endfunction()

function(puffmere_subfolders)
    file(GLOB lists CONFIGURE_DEPENDS */CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endfunction()

function(puffmere_optional_folder name)
    file(GLOB list CONFIGURE_DEPENDS ${name}/CMakeLists.txt)
    if(list)
        add_subdirectory(${name})
    endif()
endfunction()

# Links a program with the whole game. Components register themselves from their own files, which nothing else
# may refer to, so the linker must not pick and choose.
function(puffmere_link_game target)
    target_link_libraries(${target} PRIVATE puffmere_game puffmere_engine)
endfunction()
