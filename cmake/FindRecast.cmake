# Debian's librecast-dev ships headers and shared libraries but no CMake config or pkg-config file.
# Provides Recast::Recast, Recast::Detour, Recast::DetourCrowd, Recast::DetourTileCache.
find_path(Recast_INCLUDE_DIR NAMES recastnavigation/Recast.h)
set(_recast_components Recast Detour DetourCrowd DetourTileCache)
set(Recast_LIBRARIES)
foreach(_c IN LISTS _recast_components)
    find_library(Recast_${_c}_LIBRARY NAMES ${_c})
    list(APPEND Recast_LIBRARIES ${Recast_${_c}_LIBRARY})
endforeach()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Recast REQUIRED_VARS Recast_INCLUDE_DIR Recast_Recast_LIBRARY
    Recast_Detour_LIBRARY Recast_DetourCrowd_LIBRARY Recast_DetourTileCache_LIBRARY)

if(Recast_FOUND)
    foreach(_c IN LISTS _recast_components)
        if(NOT TARGET Recast::${_c})
            add_library(Recast::${_c} SHARED IMPORTED)
            set_target_properties(Recast::${_c} PROPERTIES
                IMPORTED_LOCATION "${Recast_${_c}_LIBRARY}"
                INTERFACE_INCLUDE_DIRECTORIES "${Recast_INCLUDE_DIR}")
        endif()
    endforeach()
endif()
mark_as_advanced(Recast_INCLUDE_DIR)
