// The window backend lives here.
