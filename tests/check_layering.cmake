# Compiles one-line files with the include paths of a library, as that library's own files are
# compiled, and checks that what the library may include is found and what it may not is not: the
# calculation sees no Qt, the sheet and the batch tool see nothing of the window, the table files'
# reader sees no more than Qt Core, the sheet nothing of the selection that fills its section, the
# selection no widgets, and the window's commands nothing of the batch tool.
#   cmake -DCOMPILER=... -DCALC_INCLUDES=... -DSUPPORTS_INCLUDES=... -DSHEET_INCLUDES=...
#         -DSCHEDULE_INCLUDES=... -DTABLES_INCLUDES=... -DSELECTION_INCLUDES=...
#         -DWINDOW_SHEET_INCLUDES=...
#         -DWORK=dir -P check_layering.cmake
file(MAKE_DIRECTORY ${WORK})
set(failures "")
set(probe 0)

function(expect outcome library include)
    math(EXPR number "${probe} + 1")
    set(probe ${number} PARENT_SCOPE)
    set(source ${WORK}/probe-${number}.cpp)
    file(WRITE ${source} "#include ${include}\n")
    set(flags "")
    foreach(directory IN LISTS ${library}_INCLUDES)
        list(APPEND flags -I${directory})
    endforeach()
    execute_process(COMMAND ${COMPILER} -std=c++20 -fPIC -fsyntax-only ${flags} ${source}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(outcome STREQUAL "builds" AND NOT status EQUAL 0)
        string(APPEND failures "${library} should see ${include}, but:\n${output}\n")
    elseif(outcome STREQUAL "fails" AND status EQUAL 0)
        string(APPEND failures "${library} includes ${include}, which it must not see\n")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# What each may see, so that a failure below means the include is refused, not that the probe is
# broken.
expect(builds CALC "\"calc/isolation.h\"")
expect(builds SUPPORTS "\"supports/support_loads.h\"")
expect(builds SHEET "\"sheet/calculation_sheet.h\"")
expect(builds SCHEDULE "\"schedule/schedule_reader.h\"")
expect(builds SCHEDULE "\"sheet/sheet_document.h\"")
expect(builds SCHEDULE "\"tables/csv_records.h\"")
expect(builds TABLES "\"tables/schedule_text.h\"")
expect(builds SELECTION "\"selection/spring_selection.h\"")
expect(builds SELECTION "\"tables/table_header.h\"")
expect(builds SCHEDULE "\"selection/catalogue_reader.h\"")
expect(builds WINDOW_SHEET "\"selection/catalogue_reader.h\"")
expect(builds WINDOW_SHEET "<QWidget>")

expect(fails CALC "<QString>")
expect(fails CALC "<QWidget>")
expect(fails CALC "\"model/numbers.h\"")
expect(fails SUPPORTS "<QString>")
expect(fails SUPPORTS "\"sheet/calculation_sheet.h\"")
expect(fails SHEET "\"app/layout.h\"")
expect(fails SHEET "\"window_sheet/sheet_preview.h\"")
expect(fails SHEET "\"runtime/runtime.h\"")
expect(fails SHEET "\"schedule/schedule_reader.h\"")
expect(fails SCHEDULE "\"app/layout.h\"")
expect(fails SCHEDULE "\"window_sheet/window_fields.h\"")
expect(fails SCHEDULE "\"runtime/runtime.h\"")
expect(fails SCHEDULE "<QWidget>")
expect(fails TABLES "<QGuiApplication>")
expect(fails TABLES "\"model/quantities.h\"")
expect(fails TABLES "\"schedule/schedule_reader.h\"")
expect(fails SHEET "\"selection/spring_selection.h\"")
expect(fails SELECTION "<QWidget>")
expect(fails SELECTION "\"schedule/schedule_reader.h\"")
expect(fails SELECTION "\"window_sheet/selection_dialog.h\"")
expect(fails WINDOW_SHEET "\"schedule/schedule_reader.h\"")
expect(fails WINDOW_SHEET "\"app/handlers.h\"")

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${probe} includes checked")
