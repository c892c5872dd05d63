set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)

# No fused multiply-add: the client's prediction and the match server must round alike.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers -ffp-contract=off
                    "SHELL:-Xclang -fno-pch-timestamp")
# This standard library calls its own deprecated functions, in stable_sort for one.
add_compile_options(-Wno-deprecated-declarations)
add_link_options(-fuse-ld=mold)

if(VM_CHECK)
    set(sanitizers -fsanitize=address,undefined -fno-sanitize=vptr,function,alignment,null,object-size
                   -fno-sanitize-recover=all)
    add_compile_options(-O1 -gline-tables-only -fno-omit-frame-pointer -Werror ${sanitizers})
    add_compile_definitions(VM_DEVELOPMENT=1 _GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizers})
    if(VM_FUZZ)
        add_compile_options(-fsanitize=fuzzer-no-link)
    endif()
else()
    add_compile_definitions(VM_DEVELOPMENT=0)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
