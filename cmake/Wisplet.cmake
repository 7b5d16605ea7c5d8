# Shared compile settings and helpers for every target of the project.
add_library(wisplet_options INTERFACE)
target_compile_features(wisplet_options INTERFACE cxx_std_20)
target_compile_options(wisplet_options INTERFACE
  -Wall -Wextra -Wpedantic -Wold-style-cast -Woverloaded-virtual -Wshadow -Wnon-virtual-dtor
  -Wcast-qual)
# Every text from a char string says how it is encoded (QStringLiteral, u"", QLatin1String...).
target_compile_definitions(wisplet_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_CAST_TO_ASCII QT_USE_QSTRINGBUILDER
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
if(WISPLET_FUZZ)
  # Every library the fuzz targets link is instrumented, so libFuzzer sees coverage inside it.
  target_compile_options(wisplet_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(wisplet_options INTERFACE -fsanitize=address,undefined)
endif()
if(WISPLET_SANITIZE)
  target_compile_options(wisplet_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(wisplet_options INTERFACE -fsanitize=address,undefined)
endif()
if(NOT WISPLET_SANITIZE AND NOT WISPLET_FUZZ)
  # Debian's hardening of optimised builds: the C library checks buffer sizes it can see (the
  # sanitizer builds check more, and are left as they are).
  target_compile_options(wisplet_options INTERFACE
    $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
endif()

# wisplet_folder_libs(<folder> LOGIC_SOURCES ... [UI_SOURCES ...] LOGIC_LIBS ... [UI_LIBS ...])
# Builds wisplet_<folder> from the folder's logic sources and wisplet_<folder>_ui from those of ui/.
function(wisplet_folder_libs folder)
  cmake_parse_arguments(W "" "" "LOGIC_SOURCES;UI_SOURCES;LOGIC_LIBS;UI_LIBS" ${ARGN})
  add_library(wisplet_${folder} STATIC ${W_LOGIC_SOURCES})
  target_include_directories(wisplet_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(wisplet_${folder} PUBLIC wisplet_options Qt6::Core ${W_LOGIC_LIBS})
  if(W_UI_SOURCES)
    add_library(wisplet_${folder}_ui STATIC ${W_UI_SOURCES})
    target_link_libraries(wisplet_${folder}_ui PUBLIC wisplet_${folder} Qt6::Widgets ${W_UI_LIBS})
  endif()
endfunction()

# wisplet_test(<name> SOURCES ... LIBS ... [LABELS ...])
# One Qt Test executable; it runs offscreen with its own temporary folders (see tests/support).
function(wisplet_test name)
  cmake_parse_arguments(W "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${W_SOURCES})
  target_link_libraries(${name} PRIVATE wisplet_options wisplet_test_support Qt6::Test ${W_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT W_TIMEOUT)
    set(W_TIMEOUT 300)
  endif()
  set(asan detect_leaks=0)
  if("engine" IN_LIST W_LABELS)
    # The engine library (not built with the sanitizers) frees some of its own objects through
    # a base of another size; every frame of those reports lies inside it. ASan cannot suppress
    # one library's reports of this kind, so the check is off for the engine's tests only.
    string(APPEND asan ":new_delete_type_mismatch=0")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${W_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --disable-background-networking --disable-component-update --disable-sync --no-first-run;ASAN_OPTIONS=${asan}"
    LABELS "${W_LABELS}")
endfunction()
