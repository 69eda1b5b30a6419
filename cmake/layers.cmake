# The layers of the module and its hosts, and the check that the build keeps
# to them: host <- engine <- entry <- tools and python; rating (standard
# library only) is used by tools and python alone; the units header is below
# them all. A target of a layer may link only targets of the layers its layer
# may use; a target with no layer (the tests, the benchmarks, the fuzz
# targets, imported packages) is not checked and not refused.
set(AIRCOOLER_LAYER_units_MAY_USE "")
set(AIRCOOLER_LAYER_host_MAY_USE units)
set(AIRCOOLER_LAYER_engine_MAY_USE host units)
set(AIRCOOLER_LAYER_entry_MAY_USE entry engine host units)
set(AIRCOOLER_LAYER_rating_MAY_USE units)
set(AIRCOOLER_LAYER_tools_MAY_USE tools entry engine host rating units)
set(AIRCOOLER_LAYER_python_MAY_USE tools entry engine host rating units)

# aircooler_layer(LAYER TARGET...): the targets belong to LAYER; those that
# do not exist in this build (the tools when they are not built) are skipped.
function(aircooler_layer layer)
  if(NOT DEFINED AIRCOOLER_LAYER_${layer}_MAY_USE)
    message(FATAL_ERROR "aircooler_layer: no layer \"${layer}\"")
  endif()
  foreach(target ${ARGN})
    if(TARGET ${target})
      set_property(TARGET ${target} PROPERTY AIRCOOLER_LAYER ${layer})
      set_property(GLOBAL APPEND PROPERTY AIRCOOLER_LAYERED_TARGETS ${target})
    endif()
  endforeach()
endfunction()

# Fails the configure when a layered target links (privately or in its link
# interface) a target of a layer it may not use.
function(aircooler_check_layers)
  get_property(targets GLOBAL PROPERTY AIRCOOLER_LAYERED_TARGETS)
  set(faults "")
  foreach(target ${targets})
    get_target_property(layer ${target} AIRCOOLER_LAYER)
    get_target_property(type ${target} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(NOT TARGET "${link}")
        continue()
      endif()
      get_target_property(linkLayer ${link} AIRCOOLER_LAYER)
      if(linkLayer AND NOT linkLayer IN_LIST AIRCOOLER_LAYER_${layer}_MAY_USE)
        string(APPEND faults "\n  ${target} (${layer}) links ${link} (${linkLayer}), which ${layer} may not use")
      endif()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "A layer links one it may not use (host <- engine <- entry <- tools/python; "
                        "rating for tools and python only):${faults}")
  endif()
endfunction()
