// A module that carries the ASIO driver library's resources (asiodrv.rc) and nothing else.
