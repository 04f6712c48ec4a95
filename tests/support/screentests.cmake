# Runs the tests of `target` that match `filter` on an offscreen screen of 1280 by 1024 pixels,
# unscaled and at a fractional screen scale, as tests named `prefix` followed by the scale.
function(add_large_screen_tests target filter prefix)
  foreach(scale 1 1.5)
    string(REPLACE "." "_" tag ${scale})
    add_test(NAME ${prefix}${tag} COMMAND ${target} --gtest_filter=${filter})
    set_tests_properties(${prefix}${tag} PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/support/screen1280x1024.json;QT_SCALE_FACTOR=${scale}")
  endforeach()
endfunction()
