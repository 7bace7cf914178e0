// The one source of the targets that make the precompiled headers
// (zarn_pch.cmake); it holds nothing of its own.
