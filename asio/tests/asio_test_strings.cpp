// A module that only carries the ASIO driver library's string table (asiodrv.rc).
